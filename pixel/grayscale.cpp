#include "pixel/fast_bmp.h"
#include "pixel/luminance.h"

// Each pixel becomes its luminance in all three channels. At exact halves the
// extended rounding of the products decides (B 5, G 5, R 0 gives 3, not 4).
void TFastBmp::Grayscale()
{
    for (int Y = 0; Y < FHeight; ++Y) {
        TPixel* P = Row(Y);
        for (int X = 0; X < FWidth; ++X) {
            const uint8_t Gray = Luminance(P[X].R, P[X].G, P[X].B);
            P[X] = TPixel{Gray, Gray, Gray};
        }
    }
}
