#include "pixel/fast_bmp.h"

#include <algorithm>

#include "pixel/convolve_row.h"

// Each channel becomes (UpperLeft * ul + UpperRight * ur + LowerLeft * ll +
// LowerRight * lr + Middle * m) / (sum of the weights, or 1 when that is 0),
// truncated toward zero and clamped to 0..255. The taps are the diagonal
// neighbours at Distance, clamped to the picture's edges. The pass runs in
// place, top row first and left to right, so taps above and to the left read
// pixels this call has already changed.
void TFastBmp::Convolve(int Distance, int UpperLeft, int UpperRight, int LowerLeft, int LowerRight, int Middle)
{
    const int Sum = UpperLeft + UpperRight + LowerLeft + LowerRight + Middle;
    const TConvolveWeights K{UpperLeft, UpperRight, LowerLeft, LowerRight, Middle, Sum == 0 ? 1 : Sum};
    for (int Y = 0; Y < FHeight; ++Y)
        ConvolvePixels(reinterpret_cast<uint8_t*>(Row(Y)), reinterpret_cast<const uint8_t*>(Row(std::max(Y - Distance, 0))),
                       reinterpret_cast<const uint8_t*>(Row(std::min(Y + Distance, FHeight - 1))), FWidth, Distance, 0,
                       FWidth, K);
}
