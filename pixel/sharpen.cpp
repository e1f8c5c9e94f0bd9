#include "pixel/sharpen.h"

#include <algorithm>

#include "pixel/convolve_row.h"
#include "pixel/sharpen_span.h"

// Pushes each pixel away from the mean of its four diagonal neighbours at
// distance Amount: the neighbours weigh 1, the pixel -10, the sum -6.
//
// From the AVX2 level up, the rows between the first and the last (whose
// neighbour rows are other rows, so their pixels do not depend on each other)
// are done in runs of 32 pixels away from the left and right edges; the first
// and last rows and the edges go the general way. The result is the same,
// byte for byte, as Convolve's.
void SharpenWith(TCpuLevel Level, TFastBmp& B, int Amount)
{
    const int D = Amount;
    if (D < 1 || Level < TCpuLevel::Avx2) {
        B.Convolve(D, 1, 1, 1, 1, -10);
        return;
    }
    const TConvolveWeights K{1, 1, 1, 1, -10, -6};
    const int W = B.Width();
    const int H = B.Height();
    for (int Y = 0; Y < H; ++Y) {
        uint8_t* Out = reinterpret_cast<uint8_t*>(B.Row(Y));
        const uint8_t* Upper = reinterpret_cast<const uint8_t*>(B.Row(std::max(Y - D, 0)));
        const uint8_t* Lower = reinterpret_cast<const uint8_t*>(B.Row(std::min(Y + D, H - 1)));
        if (Y == 0 || Y == H - 1) {
            ConvolvePixels(Out, Upper, Lower, W, D, 0, W, K);
            continue;
        }
        // Columns D .. W - 1 - D need no clamping.
        const int Inner = std::max(W - 2 * D, 0);
        const int Fast = Inner / 32 * 32;
        ConvolvePixels(Out, Upper, Lower, W, D, 0, std::min(D, W), K);
        if (Fast > 0)
            SharpenSpanAvx2(Out + D * 3, Upper + D * 3, Lower + D * 3, D * 3, Fast);
        ConvolvePixels(Out, Upper, Lower, W, D, std::min(D, W) + Fast, W, K);
    }
}

void TFastBmp::Sharpen(int Amount)
{
    SharpenWith(EngineCpuLevel(), *this, Amount);
}
