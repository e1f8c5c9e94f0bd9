/*
 * Produces the path of the JPEG photograph the benchmarks open. When the environment variable
 * names a folder, its first JPEG by name is used; otherwise a 4000 x 3000 picture is made from a
 * small test JPEG. That picture is scaled up into a blank buffer, copied row by row into a 24-bit
 * bitmap with pseudo-random grain added, and saved at quality 92.
 */
#include "bench/support/bench_photo.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "pictures/bitmap.h"
#include "pictures/bitmap_rows.h"
#include "pictures/picture.h"
#include "pictures/picture_formats.h"
#include "pictures/save_as_jpeg.h"
#include "pixel/fast_bmp.h"
#include "pixel/spline_filter.h"

namespace fs = std::filesystem;

namespace {

// The first JPEG file of Folder by name.
std::string FirstJpegIn(const fs::path& Folder)
{
    // A std::set keeps the paths sorted, so begin() is the first by name whatever order the
    // directory lists them in.
    std::set<fs::path> Jpegs;
    for (const fs::directory_entry& Entry : fs::directory_iterator(Folder)) {
        std::string Extension = PictureFileExtension(Entry.path().string());
        // Lower-casing the extension lets "JPG" or "Jpeg" match too.
        std::transform(Extension.begin(), Extension.end(), Extension.begin(),
                       [](unsigned char C) { return char(std::tolower(C)); });
        if (Entry.is_regular_file() && (Extension == "jpg" || Extension == "jpeg"))
            Jpegs.insert(Entry.path());
    }
    if (Jpegs.empty())
        throw std::runtime_error("no JPEG file in " + Folder.string() + " (KELVANE_BENCH_PHOTOS)");
    return Jpegs.begin()->string();
}

}  // namespace

std::string BenchPhoto(const fs::path& Folder, const std::string& Name)
{
    // A variable that is set but empty counts as unset, so the picture is made instead.
    if (const char* Given = std::getenv("KELVANE_BENCH_PHOTOS"); Given && *Given)
        return FirstJpegIn(Given);

    constexpr int Width = 4000;
    constexpr int Height = 3000;
    TPicture Small;
    LoadPictureFile(Small, std::string(KELVANE_TESTDATA) + "/jpeg/c420_ladybird_99x75.jpg");
    const TFastBmp Source = TFastBmp::CreateFromBitmap(TBitmapRows(Small.Bitmap()));
    TFastBmp Large = TFastBmp::CreateBlank(Width, Height);
    Source.FilteredResize(Large, SplineFilter, 2.0f);

    TPicture Photo;
    TBitmap& Bitmap = Photo.Bitmap();
    Bitmap.SetFormat(24, {});
    Bitmap.SetSize(Width, Height);
    // The fixed seed makes the grain, and so the written file, the same on every run.
    uint32_t State = 1;
    for (int Y = 0; Y < Height; ++Y) {
        const TPixel* From = Large.Row(Y);
        uint8_t* To = Bitmap.ScanLine(Y);
        for (int X = 0; X < Width; ++X) {
            State = State * 1664525u + 1013904223u;
            // The top four bits of the state give 0 to 15, so Grain runs from -8 to 7.
            const int Grain = int(State >> 28) - 8;
            // Clamping keeps a channel near 0 or 255 from wrapping when the grain is added.
            To[3 * X + 0] = uint8_t(std::clamp(From[X].B + Grain, 0, 255));
            To[3 * X + 1] = uint8_t(std::clamp(From[X].G + Grain, 0, 255));
            To[3 * X + 2] = uint8_t(std::clamp(From[X].R + Grain, 0, 255));
        }
    }
    const std::string File = (Folder / Name).string();
    std::string Cause;
    if (!SaveAsJpeg(Photo, File, 92, &Cause))
        throw std::runtime_error("cannot write " + File + ": " + Cause);
    return File;
}
