// The window's preview keeping up with the user: an option changed while a
// 12-megapixel JPEG photograph is selected, from the change to the new
// preview picture, as the window runs it (ShowResult, then the session:
// load and render).
// The photograph was selected and decoded once before; the figure to read is
// the time per option change. The same change with every session reading
// the file again shows what keeping its decoded picture saves.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/large_blocks.h"
#include "app/load_picture.h"
#include "app/render_picture.h"
#include "app/workflow.h"
#include "bench/support/bench_photo.h"

namespace {

namespace fs = std::filesystem;

void OptionChange(benchmark::State& State, bool Keep)
{
    // As the window's program starts.
    KeepLargeBlocksBetweenPictures();
    const fs::path Folder = fs::temp_directory_path() / "kelvane_preview_bench";
    fs::create_directories(Folder);
    const std::string Photo = BenchPhoto(Folder, "photo.jpg");
    // The window's first run: a 400 x 300 box, every option at its default.
    TScaleOptions Options;
    TPictureLoader Loader;
    TWorkflow Core;
    Loader.SetKeepDecoded(Keep);
    Core.Show(RenderPicture(Loader.Load(Photo, Options), Options));
    for (auto _ : State) {
        Options.Gray = !Options.Gray;
        Core.ShowResult(Options);
        TLoadedPicture Loaded = Loader.Load(Photo, Options);
        if (Loaded.Decoded == Keep) {
            State.SkipWithError("the session did not take the picture as intended");
            break;
        }
        Core.Show(RenderPicture(std::move(Loaded), Options));
    }
    fs::remove_all(Folder);
}

void BM_OptionChangeOn12MpJpeg(benchmark::State& State)
{
    OptionChange(State, true);
}
void BM_OptionChangeOn12MpJpegDecodingAgain(benchmark::State& State)
{
    OptionChange(State, false);
}

BENCHMARK(BM_OptionChangeOn12MpJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OptionChangeOn12MpJpegDecodingAgain)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
