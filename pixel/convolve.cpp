#include "pixel/fast_bmp.h"

#include <algorithm>

// Each channel becomes (UpperLeft * ul + UpperRight * ur + LowerLeft * ll +
// LowerRight * lr + Middle * m) / (sum of the weights, or 1 when that is 0),
// truncated toward zero and clamped to 0..255. The taps are the diagonal
// neighbours at Distance, clamped to the picture's edges. The pass runs in
// place, top row first and left to right, so taps above and to the left read
// pixels this call has already changed.
void TFastBmp::Convolve(int Distance, int UpperLeft, int UpperRight, int LowerLeft, int LowerRight, int Middle)
{
    const int D = Distance;
    const int W = FWidth;
    const int H = FHeight;
    int S = UpperLeft + UpperRight + LowerLeft + LowerRight + Middle;
    if (S == 0)
        S = 1;
    // The written pixel is reached by walking the pixel memory, skipping each
    // row's gap bytes; the neighbour rows come from the row table.
    uint8_t* P = Bits();
    for (int Y = 0; Y < H; ++Y) {
        const uint8_t* Upper = reinterpret_cast<const uint8_t*>(Row(std::max(Y - D, 0)));
        const uint8_t* Lower = reinterpret_cast<const uint8_t*>(Row(std::min(Y + D, H - 1)));
        for (int X = 0; X < W; ++X) {
            const int Cl = std::max(X - D, 0) * 3;
            const int Cr = std::min(X + D, W - 1) * 3;
            for (int C = 0; C < 3; ++C) {
                const int V = (UpperLeft * Upper[Cl + C] + Middle * P[C] + UpperRight * Upper[Cr + C] +
                               LowerLeft * Lower[Cl + C] + LowerRight * Lower[Cr + C]) /
                              S;
                P[C] = uint8_t(std::clamp(V, 0, 255));
            }
            P += 3;
        }
        P += W % 4;
    }
}
