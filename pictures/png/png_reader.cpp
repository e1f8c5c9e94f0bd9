#include "pictures/png/png_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pictures/file_head.h"
#include "pictures/over_background.h"
#include "pictures/pixel_memory.h"
#include "pictures/png/spng_context.h"
#include "pixel/picture_size.h"

namespace {

constexpr uint8_t Signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// The signature and the header chunk that must follow it: length and type,
// 13 bytes of fields, and the chunk's CRC.
constexpr size_t HeadBytes = sizeof Signature + 8 + 13 + 4;

// The zlib inflater's state and window, with room to spare.
constexpr uint64_t InflateBytes = 64 << 10;

void Check(int Code)
{
    if (Code != 0)
        ThrowPngReadError(Code);
}

// How a picture is decoded, and into which bitmap.
struct TLayout {
    int BitmapBits = 24;
    int Format = SPNG_FMT_RGB8;
    int Flags = 0;
    // Bytes of one decoded row.
    uint64_t RowBytes = 0;
    // The packed samples of one PNG row, and its filter byte.
    uint64_t ScanlineBytes = 0;
};

int Channels(uint8_t ColorType)
{
    switch (ColorType) {
    case SPNG_COLOR_TYPE_TRUECOLOR:
        return 3;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
        return 2;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// HasTrns: the file has a tRNS chunk.
TLayout LayoutOf(const spng_ihdr& Header, bool HasTrns)
{
    TLayout L;
    const uint64_t Width = Header.width;
    L.ScanlineBytes = (Width * uint64_t(Channels(Header.color_type)) * Header.bit_depth + 7) / 8 + 1;
    const bool Palette = Header.color_type == SPNG_COLOR_TYPE_INDEXED;
    const bool Gray8 = Header.color_type == SPNG_COLOR_TYPE_GRAYSCALE && Header.bit_depth == 8 && !HasTrns;
    if (Palette || Gray8) {
        // The file's own samples: indices (packed below 8 bits) or grays.
        L.BitmapBits = 8;
        L.Format = SPNG_FMT_PNG;
        L.RowBytes = L.ScanlineBytes - 1;
    } else if (Header.bit_depth == 16) {
        L.Format = SPNG_FMT_RGBA16;
        L.Flags = SPNG_DECODE_TRNS;
        L.RowBytes = Width * 8;
    } else if (HasTrns || Header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
               Header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA) {
        L.Format = SPNG_FMT_RGBA8;
        L.Flags = SPNG_DECODE_TRNS;
        L.RowBytes = Width * 4;
    } else {
        L.RowBytes = Width * 3;
    }
    return L;
}

// The memory decoding takes besides the bitmap: libspng's two scan lines and
// its row, the inflater, and the rows decoded into (the whole picture for
// an interlaced one, whose passes fill each row in turn).
uint64_t WorkingBytes(const spng_ihdr& Header, const TLayout& L)
{
    const uint64_t Rows = Header.interlace_method ? Header.height : 1;
    return 2 * L.ScanlineBytes + L.RowBytes + InflateBytes + Rows * L.RowBytes;
}

// OverBackground for a 16-bit channel and alpha over an 8-bit background (of 16
// bits B * 257), made 8 bits with one rounding to the nearest: without
// alpha, (C * 255 + 32767) / 65535.
uint8_t Over16(uint64_t C, uint64_t A, uint64_t B)
{
    constexpr uint64_t Whole = uint64_t(65535) * 65535;
    return uint8_t(((C * A + B * 257 * (65535 - A)) * 255 + Whole / 2) / Whole);
}

struct TRgb {
    uint32_t R, G, B;
};

TRgb Channels(uint32_t Rgb)
{
    return {Rgb >> 16 & 0xFF, Rgb >> 8 & 0xFF, Rgb & 0xFF};
}

// The colour table: the palette with its transparent entries laid over the
// background, or the 256 grays.
std::vector<TRGBQuad> ColorTable(spng_ctx* Context, const spng_ihdr& Header, uint32_t Background)
{
    std::vector<TRGBQuad> Table;
    if (Header.color_type != SPNG_COLOR_TYPE_INDEXED) {
        for (int I = 0; I < 256; ++I)
            Table.push_back({uint8_t(I), uint8_t(I), uint8_t(I), 0});
        return Table;
    }
    spng_plte Palette{};
    Check(spng_get_plte(Context, &Palette));
    spng_trns Trns{};
    if (spng_get_trns(Context, &Trns) != 0)
        Trns.n_type3_entries = 0;
    const TRgb Bg = Channels(Background);
    for (uint32_t I = 0; I < Palette.n_entries; ++I) {
        const spng_plte_entry& E = Palette.entries[I];
        const uint32_t A = I < Trns.n_type3_entries ? Trns.type3_alpha[I] : 255;
        Table.push_back(
            {OverBackground(E.blue, A, Bg.B), OverBackground(E.green, A, Bg.G), OverBackground(E.red, A, Bg.R), 0});
    }
    return Table;
}

// One decoded row into the bitmap's row To.
void ConvertRow(const uint8_t* Row, uint8_t* To, int Width, int Depth, const TLayout& L, TRgb Bg)
{
    switch (L.Format) {
    case SPNG_FMT_PNG:
        if (Depth == 8) {
            std::memcpy(To, Row, size_t(Width));
        } else {
            // Packed samples, the first in the highest bits.
            const int PerByte = 8 / Depth;
            const uint8_t Mask = uint8_t((1 << Depth) - 1);
            for (int X = 0; X < Width; ++X)
                To[X] = uint8_t(Row[X / PerByte] >> (8 - Depth * (X % PerByte + 1)) & Mask);
        }
        break;
    case SPNG_FMT_RGB8:
        for (int X = 0; X < Width; ++X, Row += 3, To += 3) {
            To[0] = Row[2];
            To[1] = Row[1];
            To[2] = Row[0];
        }
        break;
    case SPNG_FMT_RGBA8:
        for (int X = 0; X < Width; ++X, Row += 4, To += 3) {
            To[0] = OverBackground(Row[2], Row[3], Bg.B);
            To[1] = OverBackground(Row[1], Row[3], Bg.G);
            To[2] = OverBackground(Row[0], Row[3], Bg.R);
        }
        break;
    default:  // SPNG_FMT_RGBA16, in the machine's byte order
        for (int X = 0; X < Width; ++X, Row += 8, To += 3) {
            uint16_t S[4];
            std::memcpy(S, Row, sizeof S);
            To[0] = Over16(S[2], S[3], Bg.B);
            To[1] = Over16(S[1], S[3], Bg.G);
            To[2] = Over16(S[0], S[3], Bg.R);
        }
        break;
    }
}

}  // namespace

TBitmap DecodePng(std::span<const uint8_t> Bytes, uint32_t Background)
{
    TSpngContext Owned = OpenPngData(Bytes);
    spng_ctx* Context = Owned.get();
    spng_ihdr Header{};
    Check(spng_get_ihdr(Context, &Header));
    spng_trns Trns{};
    const int TrnsCode = spng_get_trns(Context, &Trns);
    if (TrnsCode != 0 && TrnsCode != SPNG_ECHUNKAVAIL)
        ThrowPngReadError(TrnsCode);
    const TLayout L = LayoutOf(Header, TrnsCode == 0);
    const int Width = int(Header.width);
    const int Height = int(Header.height);
    TBitmap::CheckSize(Width, Height, L.BitmapBits);

    TBitmap Bitmap;
    Bitmap.SetFormat(L.BitmapBits,
                     L.BitmapBits == 8 ? ColorTable(Context, Header, Background) : std::vector<TRGBQuad>{});
    // Zeroed memory, whose pages are only touched as rows are decoded: a
    // file that claims far more rows than it holds costs no more than it
    // holds (the padding AllocateUnset writes touches every row's page).
    Bitmap.Allocate(Width, Height);
    Check(spng_decode_image(Context, nullptr, 0, L.Format, L.Flags | SPNG_DECODE_PROGRESSIVE));
    const bool Interlaced = Header.interlace_method != 0;
    TPixelMemory Rows(size_t(L.RowBytes * (Interlaced ? uint64_t(Height) : 1)));
    const TRgb Bg = Channels(Background);
    int Code = 0;
    do {
        spng_row_info Info{};
        Code = spng_get_row_info(Context, &Info);
        if (Code != 0)
            break;
        uint8_t* Row = Rows.Data() + (Interlaced ? size_t(Info.row_num) * L.RowBytes : 0);
        Code = spng_decode_row(Context, Row, size_t(L.RowBytes));
        if (!Interlaced && (Code == 0 || Code == SPNG_EOI))
            ConvertRow(Row, Bitmap.ScanLine(int(Info.row_num)), Width, Header.bit_depth, L, Bg);
    } while (Code == 0);
    if (Code != SPNG_EOI)
        ThrowPngReadError(Code);
    // The rest of the file to its end chunk, so that a damaged checksum
    // after the last row is found too.
    Check(spng_decode_chunks(Context));
    for (int Y = 0; Interlaced && Y < Height; ++Y)
        ConvertRow(Rows.Data() + size_t(Y) * L.RowBytes, Bitmap.ScanLine(Y), Width, Header.bit_depth, L, Bg);
    return Bitmap;
}

TPictureExtent ReadPngExtent(const TFileHead& Head)
{
    uint8_t First[HeadBytes];
    const size_t Read = Head.Read(0, First);
    TSpngContext Context = OpenPngData({First, Read});
    spng_ihdr Header{};
    Check(spng_get_ihdr(Context.get(), &Header));
    // The header does not tell whether an 8-bit gray picture has a tRNS
    // chunk: counted as one that has, the larger.
    const TLayout L = LayoutOf(Header, Header.color_type == SPNG_COLOR_TYPE_GRAYSCALE);
    const int Width = int(Header.width);
    const int Height = int(Header.height);
    TBitmap::CheckSize(Width, Height, L.BitmapBits);
    return TPictureExtent{Width, Height, PictureSize(Width, Height, L.BitmapBits).Bytes + WorkingBytes(Header, L)};
}

bool HoldsPngSignature(std::span<const uint8_t> FirstBytes)
{
    return FirstBytes.size() >= sizeof Signature &&
           std::equal(std::begin(Signature), std::end(Signature), FirstBytes.begin());
}
