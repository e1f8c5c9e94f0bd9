#include "pixel/fast_bmp.h"

#include <cmath>

// Each pixel becomes Round((R * 0.3 + G * 0.59) + B * 0.11) in all three
// channels, evaluated in x87 extended precision with ties to even. At exact
// halves the extended rounding of the products decides the result
// (B 5, G 5, R 0 gives 3, not 4), so the evaluation order is kept as written.
void TFastBmp::Grayscale()
{
    for (int Y = 0; Y < FHeight; ++Y) {
        TPixel* P = Row(Y);
        for (int X = 0; X < FWidth; ++X) {
            const long double Sum =
                ((long double)P[X].R * 0.3L + (long double)P[X].G * 0.59L) + (long double)P[X].B * 0.11L;
            const uint8_t Y8 = uint8_t(std::lrint(Sum));
            P[X] = TPixel{Y8, Y8, Y8};
        }
    }
}
