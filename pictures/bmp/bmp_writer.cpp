// The BMP writer: a file header, a 40-byte info header (or the 12-byte OS/2
// header for a bitmap read in that form), the masks of a bitmap that carries
// them, the colour table, and the rows bottom row first, uncompressed.
#include <cstring>

#include "pictures/atomic_write.h"
#include "pictures/bmp/bmp_codec.h"
#include "pictures/bmp/bmp_headers.h"
#include "pictures/errors.h"

namespace {

// Where the pixels of Bitmap's file start.
size_t PixelOffset(const TBitmap& Bitmap)
{
    const bool OS2 = Bitmap.OS2Form();
    const bool Masks = Bitmap.HasMasks() && !OS2;
    return BmpFileHeaderSize + (OS2 ? OS2HeaderSize : BmpInfoHeaderSize) + (Masks ? BmpMasksSize : 0) +
           Bitmap.ColorTable().size() * (OS2 ? 3 : 4);
}

// The size of Bitmap's file, raising EInvalidGraphic when there is no
// picture to write.
size_t BmpFileSize(const TBitmap& Bitmap)
{
    if (Bitmap.Empty())
        throw EInvalidGraphic("There is no picture to write");
    const int Width = Bitmap.Width();
    const int Height = Bitmap.Height();
    if (Bitmap.OS2Form() && (Width > 0xFFFF || Height > 0xFFFF))
        throw EInvalidGraphic("A picture of " + std::to_string(Width) + "x" + std::to_string(Height) +
                              " pixels cannot be written with an OS/2 header, which holds at most 65535x65535");
    return PixelOffset(Bitmap) + size_t(Bitmap.RowBytes()) * size_t(Height);
}

// Writes Bitmap's file to At, BmpFileSize(Bitmap) bytes.
void WriteBmp(const TBitmap& Bitmap, uint8_t* At)
{
    const bool OS2 = Bitmap.OS2Form();
    const bool Masks = Bitmap.HasMasks() && !OS2;
    const int Height = Bitmap.Height();
    const size_t OffBits = PixelOffset(Bitmap);
    const size_t RowSize = size_t(Bitmap.RowBytes());
    const size_t ImageSize = RowSize * size_t(Height);  // below 2^31: the pixel memory is
    PutBmpFileHeader(At, uint32_t(OffBits + ImageSize), uint32_t(OffBits));
    At += BmpFileHeaderSize;
    TBmpInfoHeader Header{.Width = Bitmap.Width(),
                          .Height = Height,
                          .BitCount = uint32_t(Bitmap.BitsPerPixel()),
                          .Compression = Masks ? BI_BITFIELDS : BI_RGB,
                          .SizeImage = uint32_t(ImageSize),
                          .XPelsPerMeter = Bitmap.XPelsPerMeter(),
                          .YPelsPerMeter = Bitmap.YPelsPerMeter(),
                          .ClrUsed = uint32_t(Bitmap.ColorTable().size()),
                          .ClrImportant = Bitmap.ClrImportant()};
    if (OS2) {
        Header.Size = OS2HeaderSize;
        PutOS2Header(At, Header);
        At += OS2HeaderSize;
    } else {
        PutBmpInfoHeader(At, Header);
        At += BmpInfoHeaderSize;
        if (Masks) {
            PutBmpMasks(At, Bitmap.Masks());
            At += BmpMasksSize;
        }
    }
    for (const TRGBQuad& E : Bitmap.ColorTable()) {
        *At++ = E.Blue;
        *At++ = E.Green;
        *At++ = E.Red;
        if (!OS2)
            *At++ = 0;
    }
    for (int Y = Height - 1; Y >= 0; --Y, At += RowSize)
        std::memcpy(At, Bitmap.ScanLine(Y), RowSize);
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const TBitmap& Bitmap)
{
    std::vector<uint8_t> Bytes(BmpFileSize(Bitmap));
    WriteBmp(Bitmap, Bytes.data());
    return Bytes;
}

void WriteBmpFile(const TBitmap& Bitmap, const std::string& FileName)
{
    // A block whose pages are only touched as the file is written, rather
    // than a vector, which clears them all first.
    const size_t Size = BmpFileSize(Bitmap);
    TPixelMemory Bytes(Size);
    WriteBmp(Bitmap, Bytes.Data());
    WriteFileAtomically(FileName, {Bytes.Data(), Size});
}
