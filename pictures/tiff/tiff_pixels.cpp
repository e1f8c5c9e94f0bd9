#include "pictures/tiff/tiff_pixels.h"

#include <algorithm>
#include <cstring>

#include "pictures/tiff/tiff_session.h"

namespace {

// A 16-bit sample rounded to 8 bits: v * 255 / 65535 to the nearest.
uint8_t To8(uint32_t V)
{
    return uint8_t((V * 255 + 32767) / 65535);
}

struct TBackground {
    uint64_t Rgb[3];
};

// One channel of a pixel made 8 bits and laid over the background's
// channel Bg, with a single rounding to the nearest. Samples run from 0 to
// Max (255 or 65535); the colour is the fraction Colour / Scale (Scale is
// Max, or Max * Max for CMYK's product of two samples), Alpha is the
// pixel's alpha (Max where it has none) and Cover the colour's weight
// (Alpha for unassociated alpha, Max for premultiplied colour and for none):
//   255 * (Colour / Scale * Cover / Max + Bg / 255 * (Max - Alpha) / Max).
// The denominator Scale * Max is odd, so no value lies half way. The
// largest numerator, 65535^3 * 255 * 2, fits 64 bits.
uint8_t Channel(uint64_t Colour, uint64_t Scale, uint64_t Cover, uint64_t Alpha, uint64_t Max, uint64_t Bg)
{
    const uint64_t Whole = Scale * Max;
    const uint64_t Value = (Colour * Cover * 255 + Bg * Scale * (Max - Alpha) + Whole / 2) / Whole;
    // Premultiplied colour above its alpha (damaged data) is held to white.
    return uint8_t(std::min<uint64_t>(Value, 255));
}

uint32_t Sample(const uint8_t* Row, int Bits, size_t Index)
{
    if (Bits == 8)
        return Row[Index];
    uint16_t V;
    std::memcpy(&V, Row + 2 * Index, 2);
    return V;
}

}  // namespace

std::vector<TRGBQuad> TiffColorTable(const TTiffSession& Session, const TTiffLayout& Layout)
{
    std::vector<TRGBQuad> Table;
    if (Layout.BitmapBits != 8)
        return Table;
    if (Layout.Kind == TTiffKind::Gray) {
        for (int I = 0; I < 256; ++I)
            Table.push_back({uint8_t(I), uint8_t(I), uint8_t(I), 0});
        return Table;
    }
    uint16_t *Red = nullptr, *Green = nullptr, *Blue = nullptr;
    if (!TIFFGetField(Session.Get(), TIFFTAG_COLORMAP, &Red, &Green, &Blue))
        Session.ThrowDamaged("its palette picture has no colour map");
    for (int I = 0; I < 1 << Layout.Bits; ++I)
        Table.push_back({To8(Blue[I]), To8(Green[I]), To8(Red[I]), 0});
    return Table;
}

void ConvertTiffRow(const TTiffLayout& L, const uint8_t* Row, uint8_t* To, uint32_t Background)
{
    if (L.BitmapBits == 8) {
        if (L.Kind == TTiffKind::Palette && L.Bits < 8) {
            // Packed indices, the first in the highest bits.
            const int PerByte = 8 / L.Bits;
            const uint8_t Mask = uint8_t((1 << L.Bits) - 1);
            for (int X = 0; X < L.Width; ++X)
                To[X] = uint8_t(Row[X / PerByte] >> (8 - L.Bits * (X % PerByte + 1)) & Mask);
        } else if (L.MinIsWhite) {
            for (int X = 0; X < L.Width; ++X)
                To[X] = uint8_t(255 - Row[X]);
        } else {
            std::memcpy(To, Row, size_t(L.Width));
        }
        return;
    }
    const uint64_t Max = L.Bits == 8 ? 255 : 65535;
    const uint64_t Bg[3] = {Background >> 16 & 0xFF, Background >> 8 & 0xFF, Background & 0xFF};
    const size_t Samples = size_t(L.Samples);
    for (int X = 0; X < L.Width; ++X, To += 3) {
        const size_t At = size_t(X) * Samples;
        const uint64_t Alpha = L.Alpha == TTiffAlpha::None ? Max : Sample(Row, L.Bits, At + size_t(L.AlphaSample));
        const uint64_t Cover = L.Alpha == TTiffAlpha::Unassociated ? Alpha : Max;
        uint64_t Colour[3];
        uint64_t Scale = Max;
        if (L.Kind == TTiffKind::Cmyk) {
            // R = (1 - C) * (1 - K), and so on, as a fraction of Max * Max.
            const uint64_t K = Max - Sample(Row, L.Bits, At + 3);
            for (size_t C = 0; C < 3; ++C)
                Colour[C] = (Max - Sample(Row, L.Bits, At + C)) * K;
            Scale = Max * Max;
        } else if (L.Kind == TTiffKind::Gray) {
            const uint64_t Gray = Sample(Row, L.Bits, At);
            Colour[0] = Colour[1] = Colour[2] = L.MinIsWhite ? Max - Gray : Gray;
        } else {
            for (size_t C = 0; C < 3; ++C)
                Colour[C] = Sample(Row, L.Bits, At + C);
        }
        for (int C = 0; C < 3; ++C)
            To[2 - C] = Channel(Colour[C], Scale, Cover, Alpha, Max, Bg[C]);
    }
}

void ConvertRgbaRow(const uint32_t* Row, int Width, uint8_t* To, uint32_t Background)
{
    const uint64_t Bg[3] = {Background >> 16 & 0xFF, Background >> 8 & 0xFF, Background & 0xFF};
    for (int X = 0; X < Width; ++X, To += 3) {
        const uint32_t P = Row[X];
        const uint64_t Alpha = TIFFGetA(P);
        const uint64_t Colour[3] = {TIFFGetR(P), TIFFGetG(P), TIFFGetB(P)};
        for (int C = 0; C < 3; ++C)
            To[2 - C] = Channel(Colour[C], 255, 255, Alpha, 255, Bg[C]);
    }
}
