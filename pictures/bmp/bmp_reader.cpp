// The BMP reader: Windows headers of any size from 16 bytes on and the 12-byte
// OS/2 header; 1, 4, 8, 16, 24 and 32 bits per pixel; colour masks; top-down
// rows; run-length coded 8- and 4-bit pictures, expanded to 24 bits.
#include <algorithm>
#include <cstring>
#include <span>

#include "pictures/bmp/bmp_codec.h"
#include "pictures/bmp/bmp_headers.h"
#include "pictures/bmp/rle_expand.h"
#include "pictures/errors.h"
#include "pictures/file_head.h"
#include "pictures/stream.h"
#include "pixel/picture_size.h"

namespace {

// The most bytes from a file's start that its layout is read from: the file
// header, the fields of an info header up to its masks, and the masks that
// follow a shorter one. Whatever lies beyond is only counted.
constexpr size_t LayoutBytes = BmpFileHeaderSize + BmpMasksInHeaderSize + BmpMasksSize;

[[noreturn]] void NotValid()
{
    throw EInvalidGraphic("Bitmap image is not valid");
}

// The info header's fields, and its masks where it holds them.
struct TInfoHeader : TBmpInfoHeader {
    bool MasksInHeader = false;
    TColorMasks Masks;
};

// Reads the info header's fields, but not the bytes of a header longer than
// its masks: the stream may end there.
TInfoHeader ReadInfoHeader(TStream& Stream)
{
    TInfoHeader H;
    const uint8_t* Start = Stream.Bytes().data() + Stream.Position();
    const uint32_t Size = Stream.ReadU32();
    if (Size == OS2HeaderSize) {
        Stream.Skip(OS2HeaderSize - 4);
        static_cast<TBmpInfoHeader&>(H) = GetOS2Header(Start);
        return H;
    }
    if (Size < 16)
        NotValid();
    const size_t Length = std::min(Size, BmpMasksInHeaderSize);
    Stream.Skip(Length - 4);
    static_cast<TBmpInfoHeader&>(H) = GetBmpInfoHeader(Start, Length);
    if (Size >= BmpMasksInHeaderSize) {
        H.MasksInHeader = true;
        H.Masks = GetBmpMasks(Start + BmpInfoHeaderSize);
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

// Where the parts of a BMP file lie, counted from its first byte, and what
// its headers say.
struct TBmpLayout {
    TInfoHeader Header;
    bool OS2 = false;
    uint64_t TableAt = 0;
    uint64_t Entries = 0;
    size_t EntrySize = 4;
    uint64_t DataAt = 0;
    uint64_t DataBytes = 0;  // the pixel data the file holds, as far as it is read
    int Width = 0;
    int Height = 0;  // rows, without the sign that tells their order
    bool TopDown = false;
    bool Rle = false;
    // The bitmap made: 24 bits per pixel for a run-length coded picture,
    // else the file's own.
    int BitmapBits = 0;
};

// The layout of a BMP file of Length bytes that begins with Head (its first
// LayoutBytes bytes, or all of a shorter file), with every check the reader
// makes before it sets memory aside for the pixels but the bitmap's own.
TBmpLayout ReadLayout(std::span<const uint8_t> Head, uint64_t Length)
{
    TStream Stream(std::vector<uint8_t>(Head.begin(), Head.begin() + long(std::min(Head.size(), LayoutBytes))));
    const uint8_t* FileHeader = Stream.Take(BmpFileHeaderSize);
    if (GetBmpSignature(FileHeader) != BmpSignature)
        NotValid();
    const uint32_t OffBits = GetBmpOffBits(FileHeader);

    TBmpLayout L;
    TInfoHeader& H = L.Header;
    H = ReadInfoHeader(Stream);
    if (BmpFileHeaderSize + uint64_t(H.Size) > Length)
        throw EReadError();
    Validate(H);
    L.OS2 = H.Size == OS2HeaderSize;
    L.TableAt = BmpFileHeaderSize + uint64_t(H.Size);
    if (H.Compression == BI_BITFIELDS && !H.MasksInHeader) {
        H.Masks = GetBmpMasks(Stream.Take(BmpMasksSize));
        L.TableAt += BmpMasksSize;
    }

    // The colour table: biClrUsed entries, or as many as the bits can index.
    const int BitCount = int(H.BitCount);
    L.EntrySize = L.OS2 ? 3 : 4;
    L.Entries = H.ClrUsed != 0 ? H.ClrUsed : BitCount <= 8 ? uint64_t(1) << BitCount : 0;
    // A table of implied length may be shorter in the file: the pixels
    // begin where the file header says.
    if (H.ClrUsed == 0 && OffBits > L.TableAt && OffBits < L.TableAt + L.Entries * L.EntrySize)
        L.Entries = (OffBits - L.TableAt) / L.EntrySize;
    if (L.Entries * L.EntrySize > Length - L.TableAt)
        throw EReadError();

    // The pixels start at bfOffBits when that lies past the table and within
    // the file, else right after the table.
    const uint64_t TableEnd = L.TableAt + L.Entries * L.EntrySize;
    L.DataAt = OffBits >= TableEnd && OffBits <= Length ? OffBits : TableEnd;
    const uint64_t Remaining = Length - L.DataAt;
    L.TopDown = H.Height < 0;
    L.Width = int(H.Width);
    L.Height = int(L.TopDown ? -H.Height : H.Height);
    L.Rle = H.Compression == BI_RLE8 || H.Compression == BI_RLE4;
    L.BitmapBits = L.Rle ? 24 : BitCount;
    const uint64_t Claimed = H.SizeImage != 0 ? H.SizeImage
                             : L.Rle          ? Remaining
                                              : PictureSize(L.Width, L.Height, BitCount).Bytes;
    L.DataBytes = std::min(Claimed, Remaining);
    // A picture too large for memory is refused as such when the bitmap is
    // given its size, any other that its data cannot fill, here.
    const TPictureSize Size = PictureSize(L.Width, L.Height, L.BitmapBits);
    const bool Backed =
        L.Rle ? PixelsBackedByRuns(L.Width, L.Height, L.DataBytes) : RowsBackedByData(Size.Bytes, L.DataBytes);
    if (Size.Fits && !Backed)
        NotValid();
    return L;
}

}  // namespace

TBitmap DecodeBmp(TStream& Stream)
{
    if (Stream.Remaining() == 0)
        return TBitmap();
    const std::span<const uint8_t> File = Stream.Bytes().subspan(Stream.Position());
    const TBmpLayout L = ReadLayout(File, File.size());
    Stream.Skip(size_t(L.DataAt + L.DataBytes));
    const TInfoHeader& H = L.Header;
    const int BitCount = int(H.BitCount);
    const uint64_t Kept = std::min<uint64_t>(L.Entries, BitCount <= 8 ? uint64_t(1) << BitCount : TBitmap::MaxColors);
    std::vector<TRGBQuad> Table(static_cast<size_t>(Kept));
    for (size_t I = 0; I < Table.size(); ++I) {
        const uint8_t* E = File.data() + L.TableAt + I * L.EntrySize;
        Table[I] = TRGBQuad{E[0], E[1], E[2], 0};
    }
    const uint8_t* Data = File.data() + L.DataAt;
    const size_t Amount = size_t(L.DataBytes);

    // A run-length coded picture becomes 24-bit pixels; any other keeps the
    // file's format and table.
    TBitmap Result;
    if (L.Rle)
        Result.SetFormat(L.BitmapBits, {});
    else
        Result.SetFormat(L.BitmapBits, std::move(Table));
    Result.Allocate(L.Width, L.Height);
    if (L.Rle) {
        ExpandRle({Data, Amount}, BitCount, Table, L.TopDown, Result);
    } else {
        if (H.Compression == BI_BITFIELDS)
            Result.SetMasks(H.Masks);
        Result.SetClrImportant(H.ClrImportant);
        Result.SetOS2Form(L.OS2);
        const size_t RowSize = size_t(Result.RowBytes());
        for (size_t I = 0; I < size_t(L.Height) && I * RowSize < Amount; ++I) {
            const int Y = L.TopDown ? int(I) : L.Height - 1 - int(I);
            std::memcpy(Result.ScanLine(Y), Data + I * RowSize, std::min(RowSize, Amount - I * RowSize));
        }
    }
    Result.SetResolution(H.XPelsPerMeter, H.YPelsPerMeter);
    return Result;
}

TPictureExtent ReadBmpExtent(const TFileHead& Head, uint64_t Start)
{
    if (Start >= Head.Length())
        return TPictureExtent{};
    uint8_t Bytes[LayoutBytes];
    const size_t Got = Head.Read(Start, Bytes);
    const TBmpLayout L = ReadLayout({Bytes, Got}, Head.Length() - Start);
    TBitmap::CheckSize(L.Width, L.Height, L.BitmapBits);
    return TPictureExtent{L.Width, L.Height};
}
