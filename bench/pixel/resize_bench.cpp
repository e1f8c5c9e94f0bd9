// Resizing a 12-megapixel picture of smooth gradients with noise, as photos
// look to a resampler. FilteredResize takes the passes of the engine's
// level (KELVANE_CPU limits it) on the engine's threads; the reference
// passes on one thread and the passes of each level (reference, portable,
// avx2, avx512) on the engine's threads are measured beside it, and the
// engine's level on a pool of a given count. Times are wall-clock times, as the
// processor time of several threads adds up. items_per_second counts the pixels of the
// larger side of the operation: source pixels when shrinking, destination
// pixels when enlarging.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include "pixel/cpu_level.h"
#include "pixel/engine_threads.h"
#include "pixel/fast_bmp.h"
#include "pixel/filtered_resize.h"
#include "pixel/spline_filter.h"
#include "pixel/thread_pool.h"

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
void Reference(const TFastBmp& Source, TFastBmp& Dest) { FilteredResizeReference(Source, Dest, SplineFilter, 2.0f); }
void Replicated(const TFastBmp& Source, TFastBmp& Dest) { Source.Resize(Dest); }

void BM_FilteredResize_4000x3000_to_1600x1200(benchmark::State& S) { Run(S, Large(), 1600, 1200, Filtered); }
void BM_FilteredResize_4000x3000_to_400x300(benchmark::State& S) { Run(S, Large(), 400, 300, Filtered); }
void BM_FilteredResize_640x480_to_4000x3000(benchmark::State& S) { Run(S, Small(), 4000, 3000, Filtered); }
void BM_FilteredResizeReference_4000x3000_to_1600x1200(benchmark::State& S) { Run(S, Large(), 1600, 1200, Reference); }
void BM_FilteredResizeAtLevel_4000x3000_to_1600x1200(benchmark::State& S, TCpuLevel Level)
{
    if (Level > ProcessorCpuLevel())
        return S.SkipWithError((std::string("this processor has no ") + CpuLevelFeatures(Level)).c_str());
    Run(S, Large(), 1600, 1200, [Level](const TFastBmp& Source, TFastBmp& Dest) {
        FilteredResizeWith(PassesFor(Level), EnginePool(), Source, Dest, SplineFilter, 2.0f);
    });
}
void BM_FilteredResizeOnThreads_4000x3000_to_1600x1200(benchmark::State& S)
{
    TThreadPool Pool(int(S.range(0)), 1);
    Run(S, Large(), 1600, 1200, [&Pool](const TFastBmp& Source, TFastBmp& Dest) {
        FilteredResizeWith(PassesFor(EngineCpuLevel()), Pool, Source, Dest, SplineFilter, 2.0f);
    });
}
void BM_Resize_4000x3000_to_1600x1200(benchmark::State& S) { Run(S, Large(), 1600, 1200, Replicated); }
void BM_Resize_640x480_to_4000x3000(benchmark::State& S) { Run(S, Small(), 4000, 3000, Replicated); }

}  // namespace

BENCHMARK(BM_FilteredResize_4000x3000_to_1600x1200)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilteredResize_4000x3000_to_400x300)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilteredResize_640x480_to_4000x3000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilteredResizeOnThreads_4000x3000_to_1600x1200)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilteredResizeReference_4000x3000_to_1600x1200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilteredResizeAtLevel_4000x3000_to_1600x1200, reference, TCpuLevel::Reference)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilteredResizeAtLevel_4000x3000_to_1600x1200, portable, TCpuLevel::Portable)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilteredResizeAtLevel_4000x3000_to_1600x1200, avx2, TCpuLevel::Avx2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilteredResizeAtLevel_4000x3000_to_1600x1200, avx512, TCpuLevel::Avx512)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resize_4000x3000_to_1600x1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resize_640x480_to_4000x3000)->Unit(benchmark::kMillisecond);
