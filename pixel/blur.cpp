#include "pixel/blur.h"

#include <algorithm>

#include "pixel/engine_threads.h"
#include "pixel/in_place_rows.h"

// Each pixel becomes the mean (rounded down) of four diagonal taps at distance
// Amount, in place, top row first and left to right: taps above and to the left
// read pixels this call has already changed.
//
// Near the top and left edges the taps fall back to the pixel's own row and
// column; near the bottom and right edges they mirror to rows Height - y and
// columns Width - x. That mirror would step one past the picture for the top
// row when Amount >= Height and the left column when Amount >= Width; there
// the last row and column are read instead.
void BlurWith(TThreadPool& Pool, TFastBmp& B, int Amount)
{
    const int A = Amount;
    if (A == 0)
        return;
    const int W = B.Width();
    const int H = B.Height();
    const auto TapRows = [A, H](int Y) {
        return TTapRows{Y - A >= 0 ? Y - A : Y, Y + A < H ? Y + A : std::min(H - Y, H - 1)};
    };
    RunInPlaceRows(Pool, W, H, TapRows, [&B, A, W, &TapRows](int Y, int From, int To) {
        const TTapRows Taps = TapRows(Y);
        const TPixel* Upper = B.Row(Taps.Upper);
        const TPixel* Lower = B.Row(Taps.Lower);
        TPixel* Out = B.Row(Y);
        for (int X = From; X < To; ++X) {
            const int Cl = X - A >= 0 ? X - A : X;
            const int Cr = X + A < W ? X + A : std::min(W - X, W - 1);
            const TPixel UL = Upper[Cl], LL = Lower[Cl], UR = Upper[Cr], LR = Lower[Cr];
            Out[X] = TPixel{uint8_t((UL.B + LL.B + UR.B + LR.B) >> 2),
                            uint8_t((UL.G + LL.G + UR.G + LR.G) >> 2),
                            uint8_t((UL.R + LL.R + UR.R + LR.R) >> 2)};
        }
    });
}

void TFastBmp::Blur(int Amount)
{
    BlurWith(EnginePool(), *this, Amount);
}
