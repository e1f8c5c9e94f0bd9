#include "pixel/convolve.h"

#include "pixel/convolve_row.h"
#include "pixel/engine_threads.h"

// Each channel becomes (UpperLeft * ul + UpperRight * ur + LowerLeft * ll +
// LowerRight * lr + Middle * m) / (sum of the weights, or 1 when that is 0),
// truncated toward zero and clamped to 0..255. The taps are the diagonal
// neighbours at Distance, clamped to the picture's edges. The pass runs in
// place, top row first and left to right, so taps above and to the left read
// pixels this call has already changed.
void ConvolveWith(TThreadPool& Pool, TFastBmp& B, int Distance, int UpperLeft, int UpperRight, int LowerLeft,
                  int LowerRight, int Middle)
{
    const int Sum = UpperLeft + UpperRight + LowerLeft + LowerRight + Middle;
    const TConvolveWeights K{UpperLeft, UpperRight, LowerLeft, LowerRight, Middle, Sum == 0 ? 1 : Sum};
    const int W = B.Width();
    const int H = B.Height();
    const auto TapRows = [Distance, H](int Y) { return ConvolveTapRows(Y, Distance, H); };
    RunInPlaceRows(Pool, W, H, TapRows, [&](int Y, int From, int To) {
        const TTapRows Taps = TapRows(Y);
        ConvolvePixels(reinterpret_cast<uint8_t*>(B.Row(Y)), reinterpret_cast<const uint8_t*>(B.Row(Taps.Upper)),
                       reinterpret_cast<const uint8_t*>(B.Row(Taps.Lower)), W, Distance, From, To, K);
    });
}

void TFastBmp::Convolve(int Distance, int UpperLeft, int UpperRight, int LowerLeft, int LowerRight, int Middle)
{
    ConvolveWith(EnginePool(), *this, Distance, UpperLeft, UpperRight, LowerLeft, LowerRight, Middle);
}
