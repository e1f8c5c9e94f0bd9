#include "pixel/sharpen.h"

#include <algorithm>

#include "pixel/convolve.h"
#include "pixel/convolve_row.h"
#include "pixel/engine_threads.h"
#include "pixel/sharpen_span.h"

// Pushes each pixel away from the mean of its four diagonal neighbours at
// distance Amount: the neighbours weigh 1, the pixel -10, the sum -6.
//
// From the AVX2 level up, the rows between the first and the last (whose
// neighbour rows are other rows, so their pixels do not depend on each other)
// are done in runs of 32 pixels away from the left and right edges; the first
// and last rows and the edges go the general way. The result is the same,
// byte for byte, as Convolve's.
void SharpenWith(TCpuLevel Level, TThreadPool& Pool, TFastBmp& B, int Amount)
{
    const int D = Amount;
    if (D < 1 || Level < TCpuLevel::Avx2) {
        ConvolveWith(Pool, B, D, 1, 1, 1, 1, -10);
        return;
    }
    const TConvolveWeights K{1, 1, 1, 1, -10, -6};
    const int W = B.Width();
    const int H = B.Height();
    const auto TapRows = [D, H](int Y) { return ConvolveTapRows(Y, D, H); };
    RunInPlaceRows(Pool, W, H, TapRows, [&](int Y, int From, int To) {
        const TTapRows Taps = TapRows(Y);
        uint8_t* Out = reinterpret_cast<uint8_t*>(B.Row(Y));
        const uint8_t* Upper = reinterpret_cast<const uint8_t*>(B.Row(Taps.Upper));
        const uint8_t* Lower = reinterpret_cast<const uint8_t*>(B.Row(Taps.Lower));
        if (Y == 0 || Y == H - 1) {
            ConvolvePixels(Out, Upper, Lower, W, D, From, To, K);
            return;
        }
        // Columns D .. W - 1 - D need no clamping.
        const int Start = std::clamp(D, From, To);
        const int Fast = (std::clamp(W - D, Start, To) - Start) / 32 * 32;
        ConvolvePixels(Out, Upper, Lower, W, D, From, Start, K);
        if (Fast > 0)
            SharpenSpanAvx2(Out + Start * 3, Upper + Start * 3, Lower + Start * 3, D * 3, Fast);
        ConvolvePixels(Out, Upper, Lower, W, D, Start + Fast, To, K);
    });
}

void TFastBmp::Sharpen(int Amount)
{
    SharpenWith(EngineCpuLevel(), EnginePool(), *this, Amount);
}
