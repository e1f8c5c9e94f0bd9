// The BMP reader: Windows headers of any size from 16 bytes on and the 12-byte
// OS/2 header; 1, 4, 8, 16, 24 and 32 bits per pixel; colour masks; top-down
// rows; run-length coded 8- and 4-bit pictures, expanded to 24 bits.
#include <algorithm>
#include <cstring>

#include "pictures/bmp/bmp_codec.h"
#include "pictures/bmp/bmp_headers.h"
#include "pictures/bmp/rle_expand.h"
#include "pictures/errors.h"
#include "pictures/little_endian.h"
#include "pictures/stream.h"
#include "pixel/picture_size.h"

namespace {

constexpr uint32_t MasksInHeaderSize = 52;  // headers this long hold the masks

[[noreturn]] void NotValid()
{
    throw EInvalidGraphic("Bitmap image is not valid");
}

// The info header's fields; a Windows header shorter than 40 bytes lacks the
// later ones, which count as 0.
struct TInfoHeader {
    uint32_t Size = 0;
    int64_t Width = 0;
    int64_t Height = 0;
    uint32_t Planes = 0;
    uint32_t BitCount = 0;
    uint32_t Compression = BI_RGB;
    uint32_t SizeImage = 0;
    int32_t XPelsPerMeter = 0;
    int32_t YPelsPerMeter = 0;
    uint32_t ClrUsed = 0;
    uint32_t ClrImportant = 0;
    bool MasksInHeader = false;
    TColorMasks Masks;
};

// The Width-byte field at Offset of a header of Length bytes; the bytes that
// lie past its end count as 0.
uint32_t Field(const uint8_t* Bytes, size_t Length, size_t Offset, size_t Width)
{
    return Offset < Length ? GetLE(Bytes + Offset, std::min(Width, Length - Offset)) : 0;
}

TInfoHeader ReadInfoHeader(TStream& Stream)
{
    TInfoHeader H;
    H.Size = Stream.ReadU32();
    if (H.Size == OS2HeaderSize) {
        H.Width = Stream.ReadU16();
        H.Height = Stream.ReadU16();
        H.Planes = Stream.ReadU16();
        H.BitCount = Stream.ReadU16();
        return H;
    }
    if (H.Size < 16)
        NotValid();
    // Offsets below count from the start of the header, size field included.
    const size_t Length = H.Size - 4;
    const uint8_t* Rest = Stream.Take(Length);
    auto At = [&](size_t Offset, size_t Width) { return Field(Rest, Length, Offset - 4, Width); };
    H.Width = int32_t(At(4, 4));
    H.Height = int32_t(At(8, 4));
    H.Planes = At(12, 2);
    H.BitCount = At(14, 2);
    H.Compression = At(16, 4);
    H.SizeImage = At(20, 4);
    H.XPelsPerMeter = int32_t(At(24, 4));
    H.YPelsPerMeter = int32_t(At(28, 4));
    H.ClrUsed = At(32, 4);
    H.ClrImportant = At(36, 4);
    if (H.Size >= MasksInHeaderSize) {
        H.MasksInHeader = true;
        H.Masks = TColorMasks{At(40, 4), At(44, 4), At(48, 4)};
    }
    return H;
}

void Validate(const TInfoHeader& H)
{
    if (H.Planes != 1)
        NotValid();
    switch (H.BitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: NotValid();
    }
    const bool Fits = H.Compression == BI_RGB || (H.Compression == BI_RLE8 && H.BitCount == 8) ||
                      (H.Compression == BI_RLE4 && H.BitCount == 4) ||
                      (H.Compression == BI_BITFIELDS && (H.BitCount == 16 || H.BitCount == 32));
    if (!Fits)
        NotValid();
    if (H.Width <= 0 || H.Height == 0 || H.Height == INT32_MIN)
        NotValid();
}

// Uncompressed rows are read as far as the file holds them, the rows it lacks
// staying entry 0, as in a download cut short. But the missing part may be at
// most as large as the part present, or 64 KiB whatever is present: a header
// cannot make the reader set aside more than twice the data it brings plus
// 64 KiB. The allowance keeps small pictures cut short loading (the BMP
// Suite's shortfile.bmp holds 211 of its 1024 bytes) at a cost too small to
// matter, half a million pixels at one bit each.
constexpr uint64_t MissingRowsAllowance = 64 * 1024;

bool RowsBackedByData(uint64_t PixelBytes, uint64_t Present)
{
    const uint64_t Missing = PixelBytes > Present ? PixelBytes - Present : 0;
    return Missing <= std::max(Present, MissingRowsAllowance);
}

// No run-length code gives more pixels for its bytes than a run, two bytes
// for at most 255 pixels; the codes that end a line, move or end the picture
// give none, as the pixels they pass over stay black. A picture of more
// pixels than its data could give at that rate is refused.
constexpr uint64_t MostPixelsOfARun = 255;

bool PixelsBackedByRuns(int64_t Width, int64_t Height, uint64_t Present)
{
    return uint64_t(Width) * uint64_t(Height) <= Present / 2 * MostPixelsOfARun;
}

}  // namespace

TBitmap DecodeBmp(TStream& Stream)
{
    if (Stream.Remaining() == 0)
        return TBitmap();
    const size_t Start = Stream.Position();
    const uint8_t* FileHeader = Stream.Take(BmpFileHeaderSize);
    if (GetLE16(FileHeader) != BmpSignature)
        NotValid();
    const uint32_t OffBits = GetLE32(FileHeader + 10);

    TInfoHeader H = ReadInfoHeader(Stream);
    Validate(H);
    const bool OS2 = H.Size == OS2HeaderSize;
    if (H.Compression == BI_BITFIELDS && !H.MasksInHeader)
        H.Masks = TColorMasks{Stream.ReadU32(), Stream.ReadU32(), Stream.ReadU32()};

    // The colour table: biClrUsed entries, or as many as the bits can index.
    const int BitCount = int(H.BitCount);
    const size_t EntrySize = OS2 ? 3 : 4;
    uint64_t Entries = H.ClrUsed != 0 ? H.ClrUsed : BitCount <= 8 ? uint64_t(1) << BitCount : 0;
    const uint64_t TableStart = Stream.Position() - Start;
    // A table of implied length may be shorter in the file: the pixels
    // begin where the file header says.
    if (H.ClrUsed == 0 && OffBits > TableStart && OffBits < TableStart + Entries * EntrySize)
        Entries = (OffBits - TableStart) / EntrySize;
    if (Entries * EntrySize > Stream.Remaining())
        throw EReadError();
    const uint8_t* TableBytes = Stream.Take(size_t(Entries * EntrySize));
    const uint64_t Kept = std::min<uint64_t>(Entries, BitCount <= 8 ? uint64_t(1) << BitCount : TBitmap::MaxColors);
    std::vector<TRGBQuad> Table(static_cast<size_t>(Kept));
    for (size_t I = 0; I < Table.size(); ++I) {
        const uint8_t* E = TableBytes + I * EntrySize;
        Table[I] = TRGBQuad{E[0], E[1], E[2], 0};
    }

    // The pixels start at bfOffBits when that lies past the table and within
    // the stream, else right after the table.
    if (OffBits >= Stream.Position() - Start && OffBits <= Stream.Size() - Start)
        Stream.Seek(Start + OffBits);
    const bool TopDown = H.Height < 0;
    const int Width = int(H.Width);
    const int Height = int(TopDown ? -H.Height : H.Height);
    const bool Rle = H.Compression == BI_RLE8 || H.Compression == BI_RLE4;
    const uint64_t Claimed = H.SizeImage != 0 ? H.SizeImage
                             : Rle            ? Stream.Remaining()
                                              : PictureSize(Width, Height, BitCount).Bytes;
    const size_t Amount = size_t(std::min<uint64_t>(Claimed, Stream.Remaining()));
    const uint8_t* Data = Stream.Take(Amount);
    // Before any memory is set aside: a picture too large for memory is
    // refused as such when the bitmap is given its size below, any other
    // that its data cannot fill, here.
    const TPictureSize Size = PictureSize(Width, Height, Rle ? 24 : BitCount);
    const bool Backed = Rle ? PixelsBackedByRuns(Width, Height, Amount) : RowsBackedByData(Size.Bytes, Amount);
    if (Size.Fits && !Backed)
        NotValid();

    // A run-length coded picture becomes 24-bit pixels; any other keeps the
    // file's format and table.
    TBitmap Result;
    if (Rle)
        Result.SetFormat(24, {});
    else
        Result.SetFormat(BitCount, std::move(Table));
    Result.Allocate(Width, Height);
    if (Rle) {
        ExpandRle({Data, Amount}, BitCount, Table, TopDown, Result);
    } else {
        if (H.Compression == BI_BITFIELDS)
            Result.SetMasks(H.Masks);
        Result.SetClrImportant(H.ClrImportant);
        Result.SetOS2Form(OS2);
        const size_t RowSize = size_t(Result.RowBytes());
        for (size_t I = 0; I < size_t(Height) && I * RowSize < Amount; ++I) {
            const int Y = TopDown ? int(I) : Height - 1 - int(I);
            std::memcpy(Result.ScanLine(Y), Data + I * RowSize, std::min(RowSize, Amount - I * RowSize));
        }
    }
    Result.SetResolution(H.XPelsPerMeter, H.YPelsPerMeter);
    return Result;
}
