// The picture layer at the size of a 12-megapixel photo: loading a 24-bit BMP
// up to the engine's buffer, writing a BMP file, and drawing a 24-bit picture
// onto an 8-bit palette bitmap (the preview of a palette picture).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "pictures/bitmap_canvas.h"
#include "pictures/bitmap_rows.h"
#include "pictures/picture.h"
#include "pixel/fast_bmp.h"
#include "pixel/spline_filter.h"

namespace {

constexpr int Width = 4000;
constexpr int Height = 3000;

std::string Corpus(const std::string& Name)
{
    return std::string(KELVANE_TESTDATA) + "/bmp/photo/" + Name;
}

// A photo from the corpus blown up to 4000 x 3000 with the cubic filter:
// smooth areas and edges, as a real photo has.
const TFastBmp& Photo()
{
    static const TFastBmp Big = [] {
        TPicture Small;
        LoadPictureFile(Small, Corpus("ladybird_99x75_8bit_netpbm.bmp"));
        const TFastBmp Source = TFastBmp::CreateFromBitmap(TBitmapRows(Small.Bitmap()));
        TFastBmp Result = TFastBmp::CreateBlank(Width, Height);
        Source.FilteredResize(Result, SplineFilter, 2.0f);
        return Result;
    }();
    return Big;
}

TBitmap PhotoBitmap24()
{
    TBitmap B;
    B.SetSize(Width, Height);
    TBitmapCanvas Canvas(B);
    Photo().Draw(Canvas, 0, 0);
    return B;
}

std::string TempFile(const char* Name)
{
    return (std::filesystem::temp_directory_path() / Name).string();
}

void BM_LoadBmp24IntoFastBmp(benchmark::State& State)
{
    const std::string File = TempFile("kelvane-bench-load.bmp");
    PhotoBitmap24().SaveToFile(File);
    for (auto _ : State) {
        TPicture Picture;
        LoadPictureFile(Picture, File);
        TFastBmp Buffer = TFastBmp::CreateFromBitmap(TBitmapRows(Picture.Bitmap()));
        benchmark::DoNotOptimize(Buffer.Bits());
    }
    State.SetBytesProcessed(State.iterations() * int64_t(std::filesystem::file_size(File)));
    std::remove(File.c_str());
}
BENCHMARK(BM_LoadBmp24IntoFastBmp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteBmp24(benchmark::State& State)
{
    const std::string File = TempFile("kelvane-bench-write.bmp");
    TPicture Picture;
    Picture.Bitmap() = PhotoBitmap24();
    for (auto _ : State)
        Picture.SaveToFile(File);
    State.SetBytesProcessed(State.iterations() * int64_t(std::filesystem::file_size(File)));
    std::remove(File.c_str());
}
BENCHMARK(BM_WriteBmp24)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawOnto8BitPalette(benchmark::State& State)
{
    TPicture Palette;
    LoadPictureFile(Palette, Corpus("ladybird_99x75_8bit_netpbm.bmp"));
    TBitmap Preview = Palette.Bitmap();
    Preview.SetSize(Width, Height);
    const TFastBmp& Source = Photo();
    for (auto _ : State) {
        TBitmapCanvas Canvas(Preview);
        Source.Draw(Canvas, 0, 0);
        benchmark::DoNotOptimize(Preview.ScanLine(0));
    }
    State.SetItemsProcessed(State.iterations() * int64_t(Width) * Height);
}
BENCHMARK(BM_DrawOnto8BitPalette)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
