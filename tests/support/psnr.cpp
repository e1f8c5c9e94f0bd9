/*
 * Compares two bitmaps pixel by pixel. Each pixel's blue, green and red come from the colour table
 * for 8-bit pictures, or straight from the row for 24-bit ones. The squared differences over all
 * three channels are summed, and their mean is turned into decibels.
 */
#include "tests/support/psnr.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

// Pixel X of row Y as blue, green, red.
TRGBQuad Colour(const TBitmap& Bitmap, int X, int Y)
{
    const uint8_t* Row = Bitmap.ScanLine(Y);
    if (Bitmap.BitsPerPixel() == 8)
        return Bitmap.ColorTable().at(Row[X]);
    return TRGBQuad{Row[3 * X], Row[3 * X + 1], Row[3 * X + 2], 0};
}

bool Readable(const TBitmap& Bitmap)
{
    return Bitmap.BitsPerPixel() == 8 || Bitmap.BitsPerPixel() == 24;
}

}  // namespace

double Psnr(const TBitmap& A, const TBitmap& B)
{
    if (A.Width() != B.Width() || A.Height() != B.Height() || !Readable(A) || !Readable(B))
        throw std::invalid_argument("PSNR of pictures of different sizes, or of other than 8 or 24 bits a pixel");
    uint64_t Sum = 0;
    for (int Y = 0; Y < A.Height(); ++Y) {
        for (int X = 0; X < A.Width(); ++X) {
            const TRGBQuad P = Colour(A, X, Y);
            const TRGBQuad Q = Colour(B, X, Y);
            for (const int D : {P.Blue - Q.Blue, P.Green - Q.Green, P.Red - Q.Red})
                Sum += uint64_t(D * D);
        }
    }
    if (Sum == 0)
        return std::numeric_limits<double>::infinity();
    // Example: two 2x1 pictures that differ by 10 in one channel of one pixel give Sum 100 and
    // Mean 100/6, about 16.7, so the result is 10 log10(65025/16.7), about 35.9 dB.
    const double Mean = double(Sum) / (3.0 * double(A.Width()) * double(A.Height()));
    return 10.0 * std::log10(255.0 * 255.0 / Mean);
}
