// The BMP writer: a file header, a 40-byte info header (or the 12-byte OS/2
// header for a bitmap read in that form), the masks of a bitmap that carries
// them, the colour table, and the rows bottom row first, uncompressed.
#include <cstring>

#include "pictures/atomic_write.h"
#include "pictures/bitmap.h"
#include "pictures/errors.h"

namespace {

void Put16(uint8_t*& At, uint32_t Value)
{
    At[0] = uint8_t(Value);
    At[1] = uint8_t(Value >> 8);
    At += 2;
}

void Put32(uint8_t*& At, uint32_t Value)
{
    Put16(At, Value & 0xFFFF);
    Put16(At, Value >> 16);
}

}  // namespace

size_t TBitmap::BmpFileSize() const
{
    if (Empty())
        throw EInvalidGraphic("There is no picture to write");
    if (FOS2Form && (FWidth > 0xFFFF || FHeight > 0xFFFF))
        throw EInvalidGraphic("A picture of " + std::to_string(FWidth) + "x" + std::to_string(FHeight) +
                              " pixels cannot be written with an OS/2 header, which holds at most 65535x65535");
    return PixelOffset() + size_t(RowBytes()) * size_t(FHeight);
}

size_t TBitmap::PixelOffset() const
{
    const bool Masks = FHasMasks && !FOS2Form;
    return 14 + (FOS2Form ? 12 : 40) + (Masks ? 12 : 0) + FColorTable.size() * (FOS2Form ? 3 : 4);
}

void TBitmap::WriteBmp(uint8_t* At) const
{
    const bool Masks = FHasMasks && !FOS2Form;
    const size_t OffBits = PixelOffset();
    const size_t RowSize = size_t(RowBytes());
    const size_t ImageSize = RowSize * size_t(FHeight);  // below 2^31: the pixel memory is
    Put16(At, 0x4D42);  // "BM"
    Put32(At, uint32_t(OffBits + ImageSize));
    Put32(At, 0);  // two reserved words
    Put32(At, uint32_t(OffBits));
    if (FOS2Form) {
        Put32(At, 12);
        Put16(At, uint32_t(FWidth));
        Put16(At, uint32_t(FHeight));
        Put16(At, 1);
        Put16(At, uint32_t(FBitsPerPixel));
    } else {
        Put32(At, 40);
        Put32(At, uint32_t(FWidth));
        Put32(At, uint32_t(FHeight));
        Put16(At, 1);
        Put16(At, uint32_t(FBitsPerPixel));
        Put32(At, Masks ? 3 : 0);  // BI_BITFIELDS or BI_RGB
        Put32(At, uint32_t(ImageSize));
        Put32(At, uint32_t(FXPelsPerMeter));
        Put32(At, uint32_t(FYPelsPerMeter));
        Put32(At, uint32_t(FColorTable.size()));
        Put32(At, FClrImportant);
        if (Masks) {
            Put32(At, FMasks.Red);
            Put32(At, FMasks.Green);
            Put32(At, FMasks.Blue);
        }
    }
    for (const TRGBQuad& E : FColorTable) {
        *At++ = E.Blue;
        *At++ = E.Green;
        *At++ = E.Red;
        if (!FOS2Form)
            *At++ = 0;
    }
    for (int Y = FHeight - 1; Y >= 0; --Y, At += RowSize)
        std::memcpy(At, ScanLine(Y), RowSize);
}

std::vector<uint8_t> TBitmap::SaveToBytes() const
{
    std::vector<uint8_t> Bytes(BmpFileSize());
    WriteBmp(Bytes.data());
    return Bytes;
}

void TBitmap::SaveToFile(const std::string& FileName) const
{
    // A big picture goes through a block in huge pages rather than a vector.
    const size_t Size = BmpFileSize();
    TPixelMemory Bytes(Size);
    WriteBmp(Bytes.Data());
    WriteFileAtomically(FileName, {Bytes.Data(), Size});
}
