/*
 * TJPEGImage holds either JPEG bytes read from a stream or a bitmap given to it, never both.
 * Loading keeps the bytes and the header's size and drops any bitmap, while Assign drops the
 * bytes. GetBitmap decodes the bytes only when first asked. Saving writes the held bytes unchanged
 * when there are any and compresses the bitmap only otherwise.
 */
#include "pictures/jpeg/jpeg_image.h"

#include <utility>

#include "pictures/atomic_write.h"
#include "pictures/errors.h"
#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/stream.h"

int TJPEGImage::Width() const
{
    // While JPEG bytes are held, the size comes from their header, so asking for it never decodes.
    return FData.empty() ? FBitmap.Width() : FDataWidth;
}

int TJPEGImage::Height() const
{
    return FData.empty() ? FBitmap.Height() : FDataHeight;
}

void TJPEGImage::LoadFromStream(TStream& Stream)
{
    const std::span<const uint8_t> Rest = Stream.Bytes().subspan(Stream.Position());
    // The header is read before anything is assigned, so data that raises here leaves the image as
    // it was.
    const TJpegHeader Header = ReadJpegHeader(Rest);
    FData.assign(Rest.begin(), Rest.end());
    Stream.Seek(Stream.Size());
    FDataWidth = Header.Width;
    FDataHeight = Header.Height;
    FGray = Header.Gray;
    FBitmap = TBitmap();
    FWarnings.clear();
}

const TBitmap& TJPEGImage::GetBitmap()
{
    // A bitmap handed over by TakeBitmap leaves this one empty, so the next call decodes again,
    // with the least size set by then.
    if (FBitmap.Empty() && !FData.empty())
        FBitmap = DecodeJpeg(FData, &FWarnings, FLeast);
    return FBitmap;
}

TBitmap TJPEGImage::TakeBitmap()
{
    GetBitmap();
    return std::exchange(FBitmap, TBitmap());
}

void TJPEGImage::Assign(const TBitmap& Bitmap)
{
    FData.clear();
    FDataWidth = 0;
    FDataHeight = 0;
    FGray = false;
    FBitmap = Bitmap;
    FWarnings.clear();
}

std::vector<uint8_t> CompressBitmap(const TBitmap& Bitmap, int Quality, const TPictureMetadata& Metadata)
{
    if (Bitmap.Empty())
        throw EInvalidGraphic("There is no picture to write");
    return EncodeJpeg(Bitmap, Quality, Metadata);
}

std::vector<uint8_t> TJPEGImage::SaveToBytes() const
{
    if (!FData.empty())
        return FData;
    return CompressBitmap(FBitmap, CompressionQuality, Metadata);
}

void TJPEGImage::SaveToFile(const std::string& FileName) const
{
    WriteFileAtomically(FileName, SaveToBytes());
}
