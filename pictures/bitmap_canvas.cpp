/*
 * Stores 24-bit pixel spans into a TBitmap row in the bitmap's own format. For 1, 4 and 8 bits, a
 * nearest-colour lookup is built once from the colour table when the canvas is made. The caller
 * keeps X + Count within the width.
 */
#include "pictures/bitmap_canvas.h"

#include <cstring>

#include "pictures/little_endian.h"
#include "pictures/mask_channel.h"
#include "pictures/nearest_color.h"

TBitmapCanvas::TBitmapCanvas(TBitmap& Bitmap) : FBitmap(Bitmap)
{
    // FNearest stays null for 16, 24 and 32 bits, whose cases never use it.
    if (Bitmap.BitsPerPixel() <= 8)
        FNearest = std::make_unique<TNearestColor>(Bitmap.ColorTable());
}

TBitmapCanvas::~TBitmapCanvas() = default;

void TBitmapCanvas::WriteSpan(int X, int Y, const TPixel* Pixels, int Count)
{
    uint8_t* Row = FBitmap.ScanLine(Y);
    switch (FBitmap.BitsPerPixel()) {
    case 1:
        for (int I = 0; I < Count; ++I) {
            const int At = X + I;
            // Bits run from the most significant down: column 0 is bit 7 of byte 0, and column 9
            // is bit 6 of byte 1.
            const int Shift = 7 - (At & 7);
            Row[At >> 3] = uint8_t((Row[At >> 3] & ~(1 << Shift)) | (FNearest->Index(Pixels[I]) & 1) << Shift);
        }
        break;
    case 4:
        for (int I = 0; I < Count; ++I) {
            const int At = X + I;
            // Even columns take the high nibble and odd columns the low one.
            const int Shift = (At & 1) ? 0 : 4;
            Row[At >> 1] = uint8_t((Row[At >> 1] & ~(0x0F << Shift)) | (FNearest->Index(Pixels[I]) & 0x0F) << Shift);
        }
        break;
    case 8:
        for (int I = 0; I < Count; ++I)
            Row[X + I] = FNearest->Index(Pixels[I]);
        break;
    case 24:
        // A TPixel's three bytes are the blue, green, red bytes of a 24-bit row, so the span is
        // copied as it is.
        std::memcpy(Row + size_t(X) * 3, Pixels, size_t(Count) * 3);
        break;
    case 16:
    case 32: {
        // Mask formats: each pixel goes through the three masks and is stored
        // little-endian in 2 or 4 bytes.
        const int Bytes = FBitmap.BitsPerPixel() / 8;
        const TColorMasks Masks = FBitmap.Masks();
        const TMaskChannel R(Masks.Red), G(Masks.Green), B(Masks.Blue);
        for (int I = 0; I < Count; ++I) {
            const uint32_t P = R.Write(Pixels[I].R) | G.Write(Pixels[I].G) | B.Write(Pixels[I].B);
            PutLE(Row + size_t(X + I) * Bytes, P, size_t(Bytes));
        }
        break;
    }
    }
}
