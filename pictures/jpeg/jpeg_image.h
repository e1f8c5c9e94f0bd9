// TJPEGImage: the bytes of a JPEG file, its size from the header, and the
// bitmap decoded from it on first use; or a bitmap taken to be compressed.
//
// Decoding gives full-size pixels unless a least size was set (then the
// scale DecodeJpeg chooses for it): a 24-bit bitmap for colour files,
// an 8-bit bitmap whose table is the 236 gray levels of libjpeg's one-pass
// quantiser for gray files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/graphic.h"
#include "pictures/jpeg/jpeg_metadata.h"

// The JPEG file of Bitmap compressed at Quality with Metadata: what a
// TJPEGImage that took the bitmap writes, without the copy it takes. A
// bitmap without pixels has nothing to give and raises EInvalidGraphic.
std::vector<uint8_t> CompressBitmap(const TBitmap& Bitmap, int Quality, const TPictureMetadata& Metadata);

class TJPEGImage : public TGraphic {
public:
    static constexpr int DefaultQuality = 90;

    bool Empty() const override { return Width() == 0 || Height() == 0; }
    int Width() const override;
    int Height() const override;
    // The file has one gray channel (known once the header has been read).
    bool Gray() const { return FGray; }

    // Keeps every byte from the stream's position to its end as the JPEG data
    // and reads only the header. Raises EJPEG "JPEG error #%d: %s".
    void LoadFromStream(TStream& Stream) override;
    // The least size the next decoding may reduce the picture to (see
    // DecodeJpeg); a bitmap decoded already is kept as it is.
    void SetLeastSize(TLeastSize Least) override { FLeast = Least; }
    // The decoded bitmap, made on first use (raises EJPEG); for an image that
    // took a bitmap, that bitmap.
    const TBitmap& GetBitmap();
    // The bitmap of GetBitmap() handed over; the image keeps an empty one.
    TBitmap TakeBitmap();
    // What libjpeg warned about while decoding the data (damaged data is
    // decoded as far as it goes), in its own words, each text once.
    std::vector<std::string> Warnings() const override { return FWarnings; }
    // Takes a copy of Bitmap to compress; any JPEG data held is dropped.
    void Assign(const TBitmap& Bitmap);

    // The JPEG file: the data read, or the taken bitmap compressed at
    // CompressionQuality with Metadata. An image without pixels has nothing
    // to give and raises EInvalidGraphic.
    std::vector<uint8_t> SaveToBytes() const;
    // Writes SaveToBytes() atomically: a failed write leaves the file that
    // stood there before, or none.
    void SaveToFile(const std::string& FileName) const override;
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TJPEGImage>(*this); }

    // 1 (smallest file) to 100 (best picture).
    int CompressionQuality = DefaultQuality;
    // The EXIF block and colour profile a compressed bitmap carries; none at first.
    TPictureMetadata Metadata;

private:
    std::vector<uint8_t> FData;
    int FDataWidth = 0;
    int FDataHeight = 0;
    bool FGray = false;
    TBitmap FBitmap;
    std::vector<std::string> FWarnings;
    TLeastSize FLeast;
};
