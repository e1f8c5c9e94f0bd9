#include "pictures/png/png_writer.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "pictures/atomic_write.h"
#include "pictures/bitmap_rows.h"
#include "pictures/errors.h"
#include "pictures/png/spng_context.h"

namespace {

// zlib's level 4, the cheapest with lazy matching: measured on photographs and
// screenshots it writes files within 1.5% of level 6's (7% on smooth
// enlargements) in up to half the time; levels 1-3 write 5-25% more, and
// levels 8-9 save 1-9% against level 6 for up to ten times its time.
constexpr int CompressionLevel = 4;
// Each RGB row takes the filter that suits it best: on photographs that
// halves the file against no filtering. Palette rows are left unfiltered, as
// filters only help where neighbouring samples are near in value.

void Check(int Code)
{
    if (Code != 0 && Code != SPNG_EOI)
        throw EInvalidGraphic(std::string("The PNG file could not be made: ") + spng_strerror(Code));
}

bool IsPalette(const TBitmap& Picture)
{
    return Picture.BitsPerPixel() <= 8;
}

// The palette: the colour table, made long enough for every index used (the
// entries past the table are black, as the program shows them).
spng_plte PaletteOf(const TBitmap& Picture)
{
    const int Bits = Picture.BitsPerPixel();
    const int PerByte = 8 / Bits;
    const uint8_t Mask = uint8_t((1 << Bits) - 1);
    int Largest = 0;
    for (int Y = 0; Y < Picture.Height(); ++Y) {
        const uint8_t* Row = Picture.ScanLine(Y);
        for (int X = 0; X < Picture.Width(); ++X)
            Largest = std::max(Largest, Row[X / PerByte] >> (8 - Bits * (X % PerByte + 1)) & Mask);
    }
    spng_plte Palette{};
    const std::vector<TRGBQuad>& Table = Picture.ColorTable();
    Palette.n_entries = uint32_t(std::max<size_t>(Table.size(), size_t(Largest) + 1));
    for (size_t I = 0; I < Table.size(); ++I)
        Palette.entries[I] = {Table[I].Red, Table[I].Green, Table[I].Blue, 0};
    return Palette;
}

struct TFreeBuffer {
    void operator()(void* Buffer) const { std::free(Buffer); }
};

}  // namespace

std::vector<uint8_t> EncodePng(const TBitmap& Picture)
{
    if (Picture.Empty())
        throw EInvalidGraphic("There is no picture to write");
    const TSpngContext Owned = NewSpngContext(SPNG_CTX_ENCODER);
    spng_ctx* Context = Owned.get();
    const bool Palette = IsPalette(Picture);
    spng_ihdr Header{};
    Header.width = uint32_t(Picture.Width());
    Header.height = uint32_t(Picture.Height());
    Header.bit_depth = uint8_t(Palette ? Picture.BitsPerPixel() : 8);
    Header.color_type = Palette ? SPNG_COLOR_TYPE_INDEXED : SPNG_COLOR_TYPE_TRUECOLOR;
    Check(spng_set_option(Context, SPNG_ENCODE_TO_BUFFER, 1));
    Check(spng_set_option(Context, SPNG_IMG_COMPRESSION_LEVEL, CompressionLevel));
    Check(spng_set_option(Context, SPNG_FILTER_CHOICE, Palette ? SPNG_FILTER_CHOICE_NONE : SPNG_FILTER_CHOICE_ALL));
    Check(spng_set_ihdr(Context, &Header));
    if (Palette) {
        spng_plte Plte = PaletteOf(Picture);
        Check(spng_set_plte(Context, &Plte));
    }
    Check(spng_encode_image(Context, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE));
    if (Palette) {
        // BMP and PNG rows both hold packed indices from the highest bits
        // down; the BMP row's padding is left out.
        const size_t RowBytes = (size_t(Picture.Width()) * size_t(Picture.BitsPerPixel()) + 7) / 8;
        for (int Y = 0; Y < Picture.Height(); ++Y)
            Check(spng_encode_row(Context, Picture.ScanLine(Y), RowBytes));
    } else {
        const TBitmapRows Rows(Picture);
        std::vector<TPixel> Line(size_t(Picture.Width()));
        std::vector<uint8_t> Rgb(Line.size() * 3);
        for (int Y = 0; Y < Picture.Height(); ++Y) {
            Rows.ReadRow(Y, Line.data());
            for (size_t X = 0; X < Line.size(); ++X) {
                Rgb[3 * X] = Line[X].R;
                Rgb[3 * X + 1] = Line[X].G;
                Rgb[3 * X + 2] = Line[X].B;
            }
            Check(spng_encode_row(Context, Rgb.data(), Rgb.size()));
        }
    }
    size_t Size = 0;
    int Code = 0;
    const std::unique_ptr<void, TFreeBuffer> Buffer(spng_get_png_buffer(Context, &Size, &Code));
    Check(Code);
    if (!Buffer)
        throw EInvalidGraphic("The PNG file could not be made");
    const uint8_t* Bytes = static_cast<const uint8_t*>(Buffer.get());
    return std::vector<uint8_t>(Bytes, Bytes + Size);
}

void WritePngFile(const TBitmap& Picture, const std::string& FileName)
{
    const std::vector<uint8_t> Bytes = EncodePng(Picture);
    WriteFileAtomically(FileName, Bytes);
}
