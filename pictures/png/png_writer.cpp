#include "pictures/png/png_writer.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "pictures/atomic_write.h"
#include "pictures/bitmap_rows.h"
#include "pictures/errors.h"
#include "pictures/exif_payload.h"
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

// The pHYs chunk of a JFIF density: pixels per inch or per centimetre in
// pixels per metre, rounded (an inch is 0.0254 m, so N per inch are
// N * 5000 / 127 per metre); a density of the pixels' aspect alone in no
// unit, as both formats give it. None for square pixels of no unit, which
// tell nothing a PNG file without the chunk does not (libjpeg writes 1:1 into
// every JFIF marker), for a density of 0 pixels, or of a unit JFIF does not
// know.
std::optional<spng_phys> PhysOf(const TJfifDensity& Density)
{
    if (Density.X == 0 || Density.Y == 0 || (Density.Unit == 0 && Density.X == Density.Y))
        return std::nullopt;
    const auto PerMetre = [&](uint32_t N) { return Density.Unit == 1 ? (N * 5000 + 63) / 127 : N * 100; };
    switch (Density.Unit) {
    case 0: return spng_phys{Density.X, Density.Y, 0};
    case 1:
    case 2: return spng_phys{PerMetre(Density.X), PerMetre(Density.Y), 1};
    default: return std::nullopt;
    }
}

// Whether a tEXt chunk can hold Text as it stands: printable Latin-1 and line
// feeds, nothing else, and not empty (libspng's own rule).
bool FitsTextChunk(const std::vector<uint8_t>& Text)
{
    return !Text.empty() && std::all_of(Text.begin(), Text.end(), [](uint8_t C) {
        return (C >= 32 && C <= 126) || C >= 161 || C == '\n';
    });
}

// libspng keeps pointers to the chunks' data, which it only reads, until the
// file is written; Metadata outlives the encoding.
char* Chars(const void* Data)
{
    return static_cast<char*>(const_cast<void*>(Data));
}

// The texts of a file's text chunks, each closed by a NUL: libspng takes a
// text's length from it, whatever length it is given.
struct TPngTexts {
    std::vector<std::string> Comments;
    std::vector<spng_text> Chunks;
};

// Gives Context the chunks of Metadata a PNG file holds (see EncodePng);
// Texts holds the text chunks until the file is written.
void SetMetadata(spng_ctx* Context, const TPictureMetadata& Metadata, TPngTexts& Texts)
{
    if (const std::span<const uint8_t> Tiff = ExifTiffData(Metadata.Exif); !Tiff.empty()) {
        spng_exif Exif{Tiff.size(), Chars(Tiff.data())};
        // libspng refuses a block without a TIFF header, which is so left
        // out; a refused block is not stored.
        spng_set_exif(Context, &Exif);
    }
    if (!Metadata.Icc.empty()) {
        spng_iccp Iccp{"ICC Profile", Metadata.Icc.size(), Chars(Metadata.Icc.data())};
        Check(spng_set_iccp(Context, &Iccp));
    }
    if (Metadata.Density)
        if (std::optional<spng_phys> Phys = PhysOf(*Metadata.Density))
            Check(spng_set_phys(Context, &*Phys));
    static char NoText[] = "";
    // A packet is XML, which holds no NUL: one with a NUL, which libspng
    // would cut there, is left out.
    if (!Metadata.Xmp.empty() && Metadata.Xmp.find('\0') == std::string::npos)
        Texts.Chunks.push_back(spng_text{"XML:com.adobe.xmp", SPNG_ITXT, Metadata.Xmp.size(), Chars(Metadata.Xmp.c_str()),
                                         0, 0, NoText, NoText});
    for (const std::vector<uint8_t>& Comment : Metadata.Comments)
        if (FitsTextChunk(Comment))
            Texts.Comments.emplace_back(Comment.begin(), Comment.end());
    for (const std::string& Comment : Texts.Comments)
        Texts.Chunks.push_back(spng_text{"Comment", SPNG_TEXT, Comment.size(), Chars(Comment.c_str()), 0, 0, nullptr, nullptr});
    if (!Texts.Chunks.empty())
        Check(spng_set_text(Context, Texts.Chunks.data(), uint32_t(Texts.Chunks.size())));
}

struct TFreeBuffer {
    void operator()(void* Buffer) const { std::free(Buffer); }
};

}  // namespace

std::vector<uint8_t> EncodePng(const TBitmap& Picture, const TPictureMetadata& Metadata)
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
    TPngTexts Texts;
    SetMetadata(Context, Metadata, Texts);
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

void WritePngFile(const TBitmap& Picture, const std::string& FileName, const TPictureMetadata& Metadata)
{
    const std::vector<uint8_t> Bytes = EncodePng(Picture, Metadata);
    WriteFileAtomically(FileName, Bytes);
}
