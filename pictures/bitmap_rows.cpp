/*
 * Reads TBitmap rows back as 24-bit pixels, undoing what TBitmapCanvas writes. The colour table is
 * copied once into a zero-filled 256-entry array. Any index, even one past a shorter table,
 * therefore reads black with no bounds check.
 */
#include "pictures/bitmap_rows.h"

#include <cstring>
#include <vector>

#include "pictures/little_endian.h"
#include "pictures/mask_channel.h"

TBitmapRows::TBitmapRows(const TBitmap& Bitmap) : FBitmap(Bitmap), FPalette{}
{
    const std::vector<TRGBQuad>& Table = Bitmap.ColorTable();
    // Entries past 256 are ignored, and a shorter table leaves the remaining entries at zero.
    for (size_t I = 0; I < Table.size() && I < TBitmap::MaxColors; ++I)
        FPalette[I] = TPixel{Table[I].Blue, Table[I].Green, Table[I].Red};
}

void TBitmapRows::ReadRow(int Y, TPixel* Line) const
{
    const uint8_t* Row = FBitmap.ScanLine(Y);
    const int Width = FBitmap.Width();
    switch (FBitmap.BitsPerPixel()) {
    case 1:
        for (int X = 0; X < Width; ++X)
            Line[X] = FPalette[(Row[X >> 3] >> (7 - (X & 7))) & 1];
        break;
    case 4:
        for (int X = 0; X < Width; ++X)
            Line[X] = FPalette[(Row[X >> 1] >> ((X & 1) ? 0 : 4)) & 0x0F];
        break;
    case 8:
        for (int X = 0; X < Width; ++X)
            Line[X] = FPalette[Row[X]];
        break;
    case 24:
        std::memcpy(Line, Row, size_t(Width) * 3);
        break;
    case 16: {
        const TColorMasks Masks = FBitmap.Masks();
        const TMaskChannel R(Masks.Red), G(Masks.Green), B(Masks.Blue);
        for (int X = 0; X < Width; ++X) {
            // Each 16-bit pixel is two little-endian bytes, split through the three masks.
            const uint32_t P = GetLE16(Row + 2 * X);
            Line[X] = TPixel{B.Read(P), G.Read(P), R.Read(P)};
        }
        break;
    }
    case 32: {
        const TColorMasks Masks = FBitmap.Masks();
        // With the plain 8-8-8 masks, the bytes of each 4-byte pixel are already blue, green, red,
        // so they are copied directly and the fourth byte is ignored.
        if (Masks == TColorMasks{0xFF0000, 0x00FF00, 0x0000FF}) {
            for (int X = 0; X < Width; ++X)
                Line[X] = TPixel{Row[4 * X], Row[4 * X + 1], Row[4 * X + 2]};
            break;
        }
        const TMaskChannel R(Masks.Red), G(Masks.Green), B(Masks.Blue);
        for (int X = 0; X < Width; ++X) {
            const uint32_t P = GetLE32(Row + 4 * X);
            Line[X] = TPixel{B.Read(P), G.Read(P), R.Read(P)};
        }
        break;
    }
    }
}
