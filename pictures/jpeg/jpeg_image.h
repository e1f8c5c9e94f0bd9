// TJPEGImage: the bytes of a JPEG file, its size from the header, and the
// bitmap decoded from it on first use.
// (Placeholder declarations until the JPEG support lands.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/graphic.h"

class TJPEGImage : public TGraphic {
public:
    bool Empty() const override { return FWidth == 0 || FHeight == 0; }
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    // Keeps every byte of the stream and reads only the header.
    void LoadFromStream(TStream& Stream) override;
    void SaveToFile(const std::string& FileName) const override;
    // The decoded bitmap, made on first use.
    const TBitmap& GetBitmap();
    // Takes a copy of Bitmap to compress.
    void Assign(const TBitmap& Bitmap);

    int PixelFormat = 0;
    int CompressionQuality = 90;

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<uint8_t> FData;
    TBitmap FBitmap;
};
