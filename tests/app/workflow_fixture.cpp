/*
 * Builds test inputs: a seeded 24-bit picture of noisy gradients, an 8-bit paletted picture of
 * diagonal bands, default options with a given box, the raw bytes of a TFastBmp, and a TFastBmp
 * loaded from a file.
 */
#include "tests/app/workflow_fixture.h"

#include <algorithm>

#include "pictures/bitmap_rows.h"
#include "pictures/picture.h"

TBitmap PhotoLike(int Width, int Height, uint32_t Seed)
{
    TBitmap B;
    B.SetFormat(24, {});
    B.SetSize(Width, Height);
    // Multiplying the seed spreads nearby seeds apart; each pixel then takes one step, and the top
    // four bits minus 8 give noise in -8..7.
    uint32_t State = Seed * 2654435761u + 1;
    for (int Y = 0; Y < Height; ++Y) {
        uint8_t* Row = B.ScanLine(Y);
        for (int X = 0; X < Width; ++X) {
            State = State * 1664525u + 1013904223u;
            const int Noise = int(State >> 28) - 8;
            // max(…, 1) keeps a one-pixel-wide picture from dividing by zero; with Width 5, X = 4
            // gives 4*255/4 = 255.
            Row[3 * X + 0] = uint8_t(std::clamp(X * 255 / std::max(Width - 1, 1) + Noise, 0, 255));
            Row[3 * X + 1] = uint8_t(std::clamp(Y * 255 / std::max(Height - 1, 1) + Noise, 0, 255));
            Row[3 * X + 2] = uint8_t(std::clamp(((X + Y) * 37 + int(Seed) * 50) % 256 + Noise, 0, 255));
        }
    }
    return B;
}

TBitmap Paletted(int Width, int Height, const std::vector<TRGBQuad>& Table)
{
    TBitmap B;
    B.SetFormat(8, Table);
    B.SetSize(Width, Height);
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            B.ScanLine(Y)[X] = uint8_t((X / 3 + Y / 2) % int(Table.size()));
    return B;
}

TScaleOptions BoxOptions(int BoxWidth, int BoxHeight)
{
    TScaleOptions O;
    O.BoxWidth = BoxWidth;
    O.BoxHeight = BoxHeight;
    return O;
}

std::vector<uint8_t> Bytes(const TFastBmp& B)
{
    return std::vector<uint8_t>(B.Bits(), B.Bits() + B.Size());
}

TFastBmp SourceOf(const std::string& FileName)
{
    TPicture Picture;
    LoadPictureFile(Picture, FileName);
    return TFastBmp::CreateFromBitmap(TBitmapRows(Picture.Bitmap()));
}
