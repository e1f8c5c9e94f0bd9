// One picture of the job users compare us on: a 12-megapixel photograph
// loaded, fitted into 1600 x 1200 with the default sharpening, composed and
// written as JPEG quality 90, the way kelvane-batch does it for every file.
// Items are pictures; the figure to read is the time per picture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/large_blocks.h"
#include "app/output.h"
#include "app/load_picture.h"
#include "app/render_picture.h"
#include "pictures/bitmap.h"
#include "pictures/picture.h"
#include "pictures/save_as_jpeg.h"

namespace {

namespace fs = std::filesystem;

// A 4000 x 3000 photograph-like picture (smooth gradients with fine noise)
// written as Name into Folder, as JPEG quality 92 or as a 24-bit BMP.
void WritePhoto(const fs::path& Folder, const std::string& Name, bool Jpeg)
{
    TBitmap Bitmap;
    Bitmap.SetFormat(24, {});
    Bitmap.SetSize(4000, 3000);
    uint32_t State = 1;
    for (int Y = 0; Y < 3000; ++Y) {
        uint8_t* Row = Bitmap.ScanLine(Y);
        for (int X = 0; X < 4000; ++X) {
            State = State * 1664525u + 1013904223u;
            const int Noise = int(State >> 29) - 4;
            Row[3 * X + 0] = uint8_t(std::clamp(X / 16 + Noise, 0, 255));
            Row[3 * X + 1] = uint8_t(std::clamp(Y / 12 + Noise, 0, 255));
            Row[3 * X + 2] = uint8_t(std::clamp((X + Y) / 28 + Noise, 0, 255));
        }
    }
    if (Jpeg) {
        TPicture Picture;
        Picture.Bitmap() = Bitmap;
        SaveAsJpeg(Picture, (Folder / Name).string(), 92);
    } else {
        Bitmap.SaveToFile((Folder / Name).string());
    }
}

void OnePicture(benchmark::State& State, const std::string& Name, bool Jpeg)
{
    KeepLargeBlocksBetweenPictures();
    const fs::path Folder = fs::temp_directory_path() / ("kelvane_workflow_bench_" + Name);
    fs::create_directories(Folder);
    WritePhoto(Folder, Name, Jpeg);
    TScaleOptions Options;
    Options.BoxWidth = 1600;
    Options.BoxHeight = 1200;
    for (auto _ : State) {
        TPicture Preview = RenderPicture(LoadPicture((Folder / Name).string(), Options), Options).Preview;
        MakePicture(Preview, Folder.string(), Name, ResultFormat(Options), Options.Quality);
    }
    State.SetItemsProcessed(State.iterations());
    fs::remove_all(Folder);
}

void BM_JpegPhotoTo1600x1200Jpeg(benchmark::State& State) { OnePicture(State, "photo.jpg", true); }
void BM_BmpPhotoTo1600x1200Jpeg(benchmark::State& State) { OnePicture(State, "photo.bmp", false); }

BENCHMARK(BM_JpegPhotoTo1600x1200Jpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BmpPhotoTo1600x1200Jpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
