// One row of the in-place five-tap convolution, shared by Convolve and the
// fast Sharpen, which computes the edges of its rows this way.
#pragma once

#include <algorithm>
#include <cstdint>

struct TConvolveWeights {
    int UpperLeft, UpperRight, LowerLeft, LowerRight, Middle;
    int Divisor; // the sum of the weights, or 1 when that is 0
};

// Columns From .. To - 1 of the row at Out (W pixels), with the rows Upper
// and Lower as its neighbour rows and the taps D columns to either side,
// clamped to the row. Each channel is written before the next is read, and
// each pixel before the next, so taps in Out read values already changed.
inline void ConvolvePixels(uint8_t* Out, const uint8_t* Upper, const uint8_t* Lower, int W, int D, int From, int To,
                           const TConvolveWeights& K)
{
    for (int X = From; X < To; ++X) {
        const int Cl = std::max(X - D, 0) * 3;
        const int Cr = std::min(X + D, W - 1) * 3;
        uint8_t* P = Out + X * 3;
        for (int C = 0; C < 3; ++C) {
            const int V = (K.UpperLeft * Upper[Cl + C] + K.Middle * P[C] + K.UpperRight * Upper[Cr + C] +
                           K.LowerLeft * Lower[Cl + C] + K.LowerRight * Lower[Cr + C]) /
                          K.Divisor;
            P[C] = uint8_t(std::clamp(V, 0, 255));
        }
    }
}
