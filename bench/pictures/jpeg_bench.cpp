// JPEG loading and writing of a 4000 x 3000 photo-like picture (smooth shapes
// with fine grain, compressed at quality 90 to about 1.6 bits per pixel), and
// djpeg and cjpeg on the same files in the same run for comparison: compare
// their times with the CPU column of the program's own benchmarks.
// items_per_second counts pixels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "pictures/atomic_write.h"
#include "pictures/bitmap_rows.h"
#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/picture.h"
#include "pictures/save_as_jpeg.h"
#include "pixel/fast_bmp.h"

namespace {

constexpr int W = 4000;
constexpr int H = 3000;

const TBitmap& Photo()
{
    static const TBitmap Picture = [] {
        TBitmap B;
        B.SetFormat(24, {});
        B.SetSize(W, H);
        std::mt19937 Gen(7);
        for (int Y = 0; Y < H; ++Y) {
            uint8_t* Row = B.ScanLine(Y);
            for (int X = 0; X < W; ++X) {
                const double Shape = std::sin(X * 0.004) * std::cos(Y * 0.006) + std::sin((X + Y) * 0.0021);
                const int Grain = int(Gen() % 13) - 6;
                for (int C = 0; C < 3; ++C) {
                    const int V = int(128 + 60 * Shape + 30 * std::sin(X * 0.013 * (C + 1) + Y * 0.002)) + Grain;
                    Row[3 * X + C] = uint8_t(std::clamp(V, 0, 255));
                }
            }
        }
        return B;
    }();
    return Picture;
}

// Folder of the files, removed at the end of the run.
struct TFiles {
    std::string Folder;
    std::string Jpeg;
    std::string Ppm;
    TFiles()
    {
        char Pattern[] = "/tmp/kelvane-jpeg-bench-XXXXXX";
        Folder = ::mkdtemp(Pattern);
        Jpeg = Folder + "/photo.jpg";
        Ppm = Folder + "/photo.ppm";
        WriteFileAtomically(Jpeg, EncodeJpeg(Photo(), 90));
        std::FILE* Out = std::fopen(Ppm.c_str(), "wb");
        std::fprintf(Out, "P6\n%d %d\n255\n", W, H);
        std::vector<uint8_t> Line(size_t(W) * 3);
        for (int Y = 0; Y < H; ++Y) {
            const uint8_t* Row = Photo().ScanLine(Y);
            for (int X = 0; X < W; ++X) {
                Line[3 * X] = Row[3 * X + 2];
                Line[3 * X + 1] = Row[3 * X + 1];
                Line[3 * X + 2] = Row[3 * X];
            }
            std::fwrite(Line.data(), 1, Line.size(), Out);
        }
        std::fclose(Out);
    }
    ~TFiles() { std::system(("rm -rf " + Folder).c_str()); }
};

const TFiles& Files()
{
    static const TFiles F;
    return F;
}

void Pixels(benchmark::State& State)
{
    State.SetItemsProcessed(int64_t(State.iterations()) * W * H);
}

double ChildrenSeconds()
{
    rusage Usage{};
    getrusage(RUSAGE_CHILDREN, &Usage);
    return double(Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) +
           double(Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) * 1e-6;
}

// Runs a tool once per iteration; each iteration counts the processor time the tool took.
void RunTool(benchmark::State& State, const std::vector<std::string>& Arguments)
{
    std::vector<char*> Argv;
    for (const std::string& A : Arguments)
        Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    for (auto _ : State) {
        const double Before = ChildrenSeconds();
        pid_t Child = 0;
        int Status = 0;
        if (posix_spawnp(&Child, Argv[0], nullptr, nullptr, Argv.data(), environ) != 0 ||
            waitpid(Child, &Status, 0) != Child || Status != 0) {
            State.SkipWithError((Arguments[0] + " failed").c_str());
            break;
        }
        State.SetIterationTime(ChildrenSeconds() - Before);
    }
    Pixels(State);
}

// The program's whole road from a file to the engine's 24-bit buffer.
void BM_LoadJpegToFastBmp(benchmark::State& State)
{
    const std::string File = Files().Jpeg;
    for (auto _ : State) {
        TPicture Picture;
        LoadPictureFile(Picture, File);
        TFastBmp Fast = TFastBmp::CreateFromBitmap(TBitmapRows(Picture.Bitmap()));
        benchmark::DoNotOptimize(Fast.Bits());
    }
    Pixels(State);
}
BENCHMARK(BM_LoadJpegToFastBmp)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decoding alone: JPEG bytes in memory to the 24-bit bitmap.
void BM_DecodeJpeg(benchmark::State& State)
{
    const std::vector<uint8_t> Data = EncodeJpeg(Photo(), 90);
    for (auto _ : State) {
        TBitmap Bitmap = DecodeJpeg(Data);
        benchmark::DoNotOptimize(Bitmap.ScanLine(0));
    }
    Pixels(State);
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

// djpeg itself, started without a shell. The time is the processor time
// djpeg took (user and system), comparable with the CPU column of the others;
// the machine's other work does not count against either.
void BM_DjpegSameFile(benchmark::State& State)
{
    RunTool(State, {"djpeg", "-outfile", "/dev/null", Files().Jpeg});
}
BENCHMARK(BM_DjpegSameFile)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_WriteJpeg(benchmark::State& State)
{
    TPicture Picture;
    Picture.Bitmap() = Photo();
    const std::string Out = Files().Folder + "/out.jpg";
    for (auto _ : State)
        if (!SaveAsJpeg(Picture, Out, 90))
            State.SkipWithError("SaveAsJpeg failed");
    Pixels(State);
}
BENCHMARK(BM_WriteJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CjpegSameFile(benchmark::State& State)
{
    RunTool(State, {"cjpeg", "-quality", "90", "-baseline", "-outfile", Files().Folder + "/cjpeg.jpg", Files().Ppm});
}
BENCHMARK(BM_CjpegSameFile)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
