// Transforms and effects on a 4000 by 3000 picture of random pixels; the
// picture is restored outside the timing before every run, so each run sees
// the same content. items_per_second counts pixels. The effects that share a
// picture among threads run on the engine's threads and, by name, on a pool
// of a given count (the second argument); their times are wall-clock times,
// as the processor time of several threads adds up.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <random>

#include "pixel/blur.h"
#include "pixel/engine_threads.h"
#include "pixel/fast_bmp.h"
#include "pixel/random.h"
#include "pixel/sharpen.h"
#include "pixel/spray.h"
#include "pixel/thread_pool.h"

namespace {

constexpr int W = 4000;
constexpr int H = 3000;

const TFastBmp& Original()
{
    static const TFastBmp Picture = [] {
        TFastBmp B = TFastBmp::CreateBlank(W, H);
        std::mt19937 Gen(1);
        for (int32_t I = 0; I < B.Size(); ++I)
            B.Bits()[I] = uint8_t(Gen());
        return B;
    }();
    return Picture;
}

void Run(benchmark::State& State, const std::function<void(TFastBmp&)>& Operation)
{
    TFastBmp B = TFastBmp::CreateCopy(Original());
    for (auto _ : State) {
        State.PauseTiming();
        if (B.Width() != W)
            B = TFastBmp::CreateCopy(Original());
        else
            std::memcpy(B.Bits(), Original().Bits(), size_t(B.Size()));
        State.ResumeTiming();
        Operation(B);
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * int64_t(W) * H);
}

void BM_Sharpen(benchmark::State& S) { Run(S, [&](TFastBmp& B) { B.Sharpen(int(S.range(0))); }); }
void BM_Blur(benchmark::State& S) { Run(S, [&](TFastBmp& B) { B.Blur(int(S.range(0))); }); }
void BM_Grayscale(benchmark::State& S) { Run(S, [](TFastBmp& B) { B.Grayscale(); }); }
void BM_RotateCW(benchmark::State& S) { Run(S, [](TFastBmp& B) { B.RotateCW(); }); }
void BM_RotateCCW(benchmark::State& S) { Run(S, [](TFastBmp& B) { B.RotateCCW(); }); }
void BM_Flip(benchmark::State& S) { Run(S, [](TFastBmp& B) { B.Flip(); }); }
void BM_Flop(benchmark::State& S) { Run(S, [](TFastBmp& B) { B.Flop(); }); }
void BM_Spray(benchmark::State& S) { Run(S, [&](TFastBmp& B) { B.Spray(int(S.range(0))); }); }

// The effect with Amount S.range(0) on S.range(1) threads.
void BM_SharpenOnThreads(benchmark::State& S)
{
    TThreadPool Pool(int(S.range(1)), 1);
    Run(S, [&](TFastBmp& B) { SharpenWith(EngineCpuLevel(), Pool, B, int(S.range(0))); });
}
void BM_BlurOnThreads(benchmark::State& S)
{
    TThreadPool Pool(int(S.range(1)), 1);
    Run(S, [&](TFastBmp& B) { BlurWith(Pool, B, int(S.range(0))); });
}
void BM_SprayOnThreads(benchmark::State& S)
{
    TThreadPool Pool(int(S.range(1)), 1);
    Run(S, [&](TFastBmp& B) { SprayWith(Pool, B, int(S.range(0)), RandSeed); });
}
void BM_SprayReference(benchmark::State& S)
{
    Run(S, [&](TFastBmp& B) { SprayReference(B, int(S.range(0)), RandSeed); });
}

void BM_Tile(benchmark::State& S)
{
    // A 640 by 480 picture repeated over the 4000 by 3000 box.
    TFastBmp Source = TFastBmp::CreateBlank(640, 480);
    std::memcpy(Source.Bits(), Original().Bits(), size_t(Source.Size()));
    TFastBmp Dest = TFastBmp::CreateBlank(W, H);
    for (auto _ : S) {
        Source.Tile(Dest);
        benchmark::ClobberMemory();
    }
    S.SetItemsProcessed(S.iterations() * int64_t(W) * H);
}

}  // namespace

BENCHMARK(BM_Sharpen)->Arg(1)->Arg(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharpenOnThreads)->ArgsProduct({{1, 5}, {1, 2}})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blur)->Arg(1)->Arg(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlurOnThreads)->ArgsProduct({{1, 5}, {1, 2}})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grayscale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateCW)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateCCW)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spray)->Arg(10)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SprayOnThreads)->ArgsProduct({{10}, {1, 2}})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SprayReference)->Arg(10)->Unit(benchmark::kMillisecond);
