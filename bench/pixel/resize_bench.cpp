// Resizing a 12-megapixel picture of smooth gradients with noise, as photos
// look to a resampler. FilteredResize takes the fastest passes the processor
// can run; the reference, portable and AVX2 passes are measured beside it. items_per_second counts the pixels of the larger side
// of the operation: source pixels when shrinking, destination pixels when
// enlarging.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "pixel/fast_bmp.h"
#include "pixel/filtered_resize.h"
#include "pixel/spline_filter.h"

namespace {

TFastBmp Photo(int W, int H)
{
    TFastBmp B = TFastBmp::CreateBlank(W, H);
    std::mt19937 Gen(7);
    std::normal_distribution<float> Noise(0.0f, 6.0f);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            const float U = float(X) / float(W), V = float(Y) / float(H);
            const float Base[3] = {40 + 170 * U * V, 220 - 150 * U + 30 * V, 60 + 120 * V * V};
            uint8_t C[3];
            for (int K = 0; K < 3; ++K)
                C[K] = uint8_t(std::clamp(Base[K] + Noise(Gen), 0.0f, 255.0f));
            B.SetPixel(X, Y, TPixel{C[0], C[1], C[2]});
        }
    return B;
}

const TFastBmp& Large()
{
    static const TFastBmp Picture = Photo(4000, 3000);
    return Picture;
}

const TFastBmp& Small()
{
    static const TFastBmp Picture = Photo(640, 480);
    return Picture;
}

template <class TOperation>
void Run(benchmark::State& State, const TFastBmp& Source, int DW, int DH, TOperation Operation)
{
    TFastBmp Dest = TFastBmp::CreateBlank(DW, DH);
    for (auto _ : State) {
        Operation(Source, Dest);
        benchmark::ClobberMemory();
    }
    const int64_t Pixels = std::max(int64_t(Source.Width()) * Source.Height(), int64_t(DW) * DH);
    State.SetItemsProcessed(State.iterations() * Pixels);
}

void Filtered(const TFastBmp& Source, TFastBmp& Dest) { Source.FilteredResize(Dest, SplineFilter, 2.0f); }
void Plain(const TFastBmp& Source, TFastBmp& Dest) { FilteredResizePlain(Source, Dest, SplineFilter, 2.0f); }
void Avx2(const TFastBmp& Source, TFastBmp& Dest) { FilteredResizeWith(Avx2Passes, Source, Dest, SplineFilter, 2.0f); }
void Portable(const TFastBmp& Source, TFastBmp& Dest)
{
    FilteredResizeWith(PortablePasses, Source, Dest, SplineFilter, 2.0f);
}
void Replicated(const TFastBmp& Source, TFastBmp& Dest) { Source.Resize(Dest); }

void BM_FilteredResize_4000x3000_to_1600x1200(benchmark::State& S) { Run(S, Large(), 1600, 1200, Filtered); }
void BM_FilteredResize_4000x3000_to_400x300(benchmark::State& S) { Run(S, Large(), 400, 300, Filtered); }
void BM_FilteredResize_640x480_to_4000x3000(benchmark::State& S) { Run(S, Small(), 4000, 3000, Filtered); }
void BM_FilteredResizePlain_4000x3000_to_1600x1200(benchmark::State& S) { Run(S, Large(), 1600, 1200, Plain); }
void BM_FilteredResizePortable_4000x3000_to_1600x1200(benchmark::State& S) { Run(S, Large(), 1600, 1200, Portable); }
void BM_FilteredResizeAvx2_4000x3000_to_1600x1200(benchmark::State& S)
{
    if (!HasAvx2())
        return S.SkipWithError("no AVX2");
    Run(S, Large(), 1600, 1200, Avx2);
}
void BM_Resize_4000x3000_to_1600x1200(benchmark::State& S) { Run(S, Large(), 1600, 1200, Replicated); }
void BM_Resize_640x480_to_4000x3000(benchmark::State& S) { Run(S, Small(), 4000, 3000, Replicated); }

}  // namespace

BENCHMARK(BM_FilteredResize_4000x3000_to_1600x1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilteredResize_4000x3000_to_400x300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilteredResize_640x480_to_4000x3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilteredResizePlain_4000x3000_to_1600x1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilteredResizePortable_4000x3000_to_1600x1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilteredResizeAvx2_4000x3000_to_1600x1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resize_4000x3000_to_1600x1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resize_640x480_to_4000x3000)->Unit(benchmark::kMillisecond);
