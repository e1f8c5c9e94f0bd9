/*
 * Implements TBitmap's format, size and pixel storage. Each change that allocates pixels first
 * sizes them through CheckSize and allocates, and only then writes the fields, so a raise leaves
 * the bitmap as it was. Resizing copies the old rows back into the top-left corner after painting
 * everything white. The white is drawn as one row through TBitmapCanvas and copied down. Loading
 * and saving go through the BMP codec.
 */
#include "pictures/bitmap.h"

#include <algorithm>
#include <cstring>

#include "pictures/bitmap_canvas.h"
#include "pictures/bmp/bmp_codec.h"
#include "pictures/errors.h"
#include "pixel/errors.h"

namespace {

bool ValidBitsPerPixel(int Bits)
{
    return Bits == 1 || Bits == 4 || Bits == 8 || Bits == 16 || Bits == 24 || Bits == 32;
}

// Bytes of pixel memory for a picture, refused when they pass the signed 32-bit range.
size_t PixelBytes(int Width, int Height, int BitsPerPixel)
{
    // CheckSize raises first, so Bytes is cast to size_t only once it is known to fit.
    TBitmap::CheckSize(Width, Height, BitsPerPixel);
    return size_t(PictureSize(Width, Height, BitsPerPixel).Bytes);
}

}  // namespace

void TBitmap::CheckSize(int Width, int Height, int BitsPerPixel)
{
    // Negative sides are refused here, before PictureSize sees them.
    if (Width < 0 || Height < 0)
        throw EError("Invalid picture size " + std::to_string(Width) + "x" + std::to_string(Height));
    const TPictureSize Size = PictureSize(Width, Height, BitsPerPixel);
    if (!Size.Fits)
        throw EPictureTooLarge("A picture of " + std::to_string(Width) + "x" + std::to_string(Height) + " pixels at " +
                               std::to_string(BitsPerPixel) + " bits per pixel needs " + std::to_string(Size.Bytes) +
                               " bytes of memory, more than the 2147483647 bytes a picture may hold");
}

void TBitmap::SetFormat(int BitsPerPixel, std::vector<TRGBQuad> ColorTable)
{
    if (!ValidBitsPerPixel(BitsPerPixel))
        throw EInvalidGraphic("Bitmap image is not valid");
    // The table limit is 2^bits for 1, 4 and 8 bits (2, 16, 256 entries) and MaxColors above that.
    // For example, a 4-bit format with 17 entries raises.
    if (ColorTable.size() > size_t(BitsPerPixel <= 8 ? 1 << BitsPerPixel : MaxColors))
        throw EInvalidGraphic("Bitmap image is not valid");
    // Memory is allocated before any field changes, so a raise here keeps the old format, table
    // and masks.
    TPixelMemory Pixels(PixelBytes(FWidth, FHeight, BitsPerPixel));
    FBitsPerPixel = BitsPerPixel;
    FColorTable = std::move(ColorTable);
    FHasMasks = false;
    FMasks = TColorMasks{};
    FPixels = std::move(Pixels);
}

void TBitmap::SetColorTable(std::vector<TRGBQuad> ColorTable)
{
    // The limit uses the current FBitsPerPixel; the pixels are not touched.
    if (ColorTable.size() > size_t(FBitsPerPixel <= 8 ? 1 << FBitsPerPixel : MaxColors))
        throw EInvalidGraphic("Bitmap image is not valid");
    FColorTable = std::move(ColorTable);
}

TColorMasks TBitmap::Masks() const
{
    if (FHasMasks)
        return FMasks;
    // This default answers for any bitmap without carried masks. The 8-8-8 masks match the blue,
    // green, red byte order of a little-endian 32-bit pixel.
    if (FBitsPerPixel == 16)
        return TColorMasks{0x7C00, 0x03E0, 0x001F};
    return TColorMasks{0xFF0000, 0x00FF00, 0x0000FF};
}

void TBitmap::SetMasks(const TColorMasks& Masks)
{
    if (FBitsPerPixel != 16 && FBitsPerPixel != 32)
        throw EInvalidGraphic("Bitmap image is not valid");
    FMasks = Masks;
    FHasMasks = true;
}

void TBitmap::SetResolution(int32_t XPelsPerMeter, int32_t YPelsPerMeter)
{
    FXPelsPerMeter = XPelsPerMeter;
    FYPelsPerMeter = YPelsPerMeter;
}

void TBitmap::Allocate(int Width, int Height)
{
    TPixelMemory Pixels(PixelBytes(Width, Height, FBitsPerPixel));
    FWidth = Width;
    FHeight = Height;
    FPixels = std::move(Pixels);
}

void TBitmap::AllocateUnset(int Width, int Height)
{
    TPixelMemory Pixels = TPixelMemory::Unset(PixelBytes(Width, Height, FBitsPerPixel));
    FWidth = Width;
    FHeight = Height;
    FPixels = std::move(Pixels);
    // Written is the row's whole bytes of pixels. Example: width 3 at 4 bits is 12 bits, so
    // Written is 1 and RowBytes is 4, and bytes 1 to 3 (the half-used byte and the padding) are
    // zeroed.
    const size_t Written = size_t(int64_t(FWidth) * FBitsPerPixel / 8);
    const size_t Rest = size_t(RowBytes()) - Written;
    if (Rest > 0 && !Empty())
        for (int Y = 0; Y < FHeight; ++Y)
            std::memset(ScanLine(Y) + Written, 0, Rest);
}

void TBitmap::SetSize(int Width, int Height)
{
    SetSizeReleasing(Width, Height);
}

TPixelMemory TBitmap::SetSizeReleasing(int Width, int Height)
{
    // The same size returns no memory and leaves every pixel as it is.
    if (Width == FWidth && Height == FHeight)
        return {};
    const int OldWidth = FWidth;
    const int OldHeight = FHeight;
    const int OldRowBytes = RowBytes();
    // The old memory is moved out so it survives AllocateUnset. On a raise it goes back, and the
    // width and height are unchanged because AllocateUnset sets them only after allocating.
    TPixelMemory OldPixels(std::move(FPixels));
    try {
        // Every pixel is painted below.
        AllocateUnset(Width, Height);
    } catch (...) {
        FPixels = std::move(OldPixels);
        throw;
    }
    // With a zero side there is nothing to paint or copy, but the old memory is still handed back.
    if (Empty())
        return OldPixels;
    // The gained area is white; then the old pixels go back to the top-left corner.
    Fill(TPixel{255, 255, 255});
    // Example: a 1-bit bitmap shrunk from 10 to 5 columns has KeptBits 5, so WholeBytes is 0 and
    // TailBits is 5. High is then 0xF8: five old bits are kept and three new white ones.
    const int KeptRows = std::min(OldHeight, FHeight);
    const int64_t KeptBits = int64_t(std::min(OldWidth, FWidth)) * FBitsPerPixel;
    const size_t WholeBytes = size_t(KeptBits / 8);
    const int TailBits = int(KeptBits % 8);
    for (int Y = 0; Y < KeptRows; ++Y) {
        const uint8_t* From = OldPixels.Data() + size_t(Y) * size_t(OldRowBytes);
        uint8_t* To = ScanLine(Y);
        std::memcpy(To, From, WholeBytes);
        if (TailBits > 0) {
            // Pixels narrower than a byte: keep the old high bits, the new low ones.
            const uint8_t High = uint8_t(0xFF00 >> TailBits);
            To[WholeBytes] = uint8_t((From[WholeBytes] & High) | (To[WholeBytes] & ~High));
        }
    }
    // The old memory goes to the caller; SetSize drops it at once.
    return OldPixels;
}

void TBitmap::Fill(TPixel Color)
{
    if (Empty())
        return;
    // One row drawn in the bitmap's format serves for every row.
    const std::vector<TPixel> Line(size_t(FWidth), Color);
    // Only the first row goes through colour conversion. The rest are byte copies of it, padding
    // included.
    TBitmapCanvas(*this).WriteSpan(0, 0, Line.data(), FWidth);
    for (int Y = 1; Y < FHeight; ++Y)
        std::memcpy(ScanLine(Y), ScanLine(0), size_t(RowBytes()));
}

void TBitmap::FillBlack()
{
    Fill(TPixel{0, 0, 0});
}

void TBitmap::LoadFromStream(TStream& Stream)
{
    // DecodeBmp runs to the end before the assignment, so a raise while decoding leaves this
    // bitmap unchanged. On success every field is replaced, including the format, masks and
    // resolution.
    TBitmap::operator=(DecodeBmp(Stream));
}

void TBitmap::SaveToFile(const std::string& FileName) const
{
    WriteBmpFile(*this, FileName);
}
