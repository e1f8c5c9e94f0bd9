#include "pixel/fast_bmp.h"

#include <algorithm>

// Each pixel becomes the mean (rounded down) of four diagonal taps at distance
// Amount, in place, top row first and left to right: taps above and to the left
// read pixels this call has already changed.
//
// Near the top and left edges the taps fall back to the pixel's own row and
// column; near the bottom and right edges they mirror to rows Height - y and
// columns Width - x. That mirror would step one past the picture for the top
// row when Amount >= Height and the left column when Amount >= Width; there
// the last row and column are read instead.
void TFastBmp::Blur(int Amount)
{
    const int A = Amount;
    if (A == 0)
        return;
    const int W = FWidth;
    const int H = FHeight;
    for (int Y = 0; Y < H; ++Y) {
        const TPixel* Upper = Row(Y - A >= 0 ? Y - A : Y);
        const TPixel* Lower = Row(Y + A < H ? Y + A : std::min(H - Y, H - 1));
        TPixel* Out = Row(Y);
        for (int X = 0; X < W; ++X) {
            const int Cl = X - A >= 0 ? X - A : X;
            const int Cr = X + A < W ? X + A : std::min(W - X, W - 1);
            const TPixel UL = Upper[Cl], LL = Lower[Cl], UR = Upper[Cr], LR = Lower[Cr];
            Out[X] = TPixel{uint8_t((UL.B + LL.B + UR.B + LR.B) >> 2),
                            uint8_t((UL.G + LL.G + UR.G + LR.G) >> 2),
                            uint8_t((UL.R + LL.R + UR.R + LR.R) >> 2)};
        }
    }
}
