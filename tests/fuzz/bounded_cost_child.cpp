// One picture file through the whole chain of a "Make Picture": loaded as the
// file list's click loads it, rendered into the default box, and written as
// BMP and as JPEG into OUTPUT_FOLDER's "bmp" and "jpg" subfolders. The
// bounded-cost test runs it once per input and measures what it costs.
// Usage: bounded_cost_child FILE OUTPUT_FOLDER [--photo]
// --photo loads with the photo options (--auto-orient, --keep-metadata,
// --to-srgb).
// Exit status: 0 written; 1 refused with a message, which goes to standard
// output; 2 memory ran out, which a refusal must never rely on; 3 usage.
// Its last line of output is its peak of resident memory, the system's
// "VmHWM:" line: the peak of this program alone, where the system's count for
// a child also holds what its parent had when it started it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "app/output.h"
#include "app/load_picture.h"
#include "app/render_picture.h"
#include "base/error.h"
#include "pictures/jpeg/jpeg_markers_for_output.h"
#include "pictures/errors.h"
#include "pixel/errors.h"

namespace {

// Loads, renders and writes File; gives the exit status.
int MakePictures(const std::string& File, const std::string& Folder, bool Photo)
{
    const std::string Name = std::filesystem::path(File).filename().string();
    TScaleOptions Options;
    Options.AutoOrient = Photo;
    Options.KeepMetadata = Photo;
    Options.ToSrgb = Photo;
    try {
        TLoadedPicture Loaded = LoadPicture(File, Options);
        // The markers a JPEG result would take over, made true to it, as
        // kelvane-batch makes them before writing.
        if (Photo) {
            std::vector<std::string> LeftOut;
            MarkersForOutput(Loaded.Metadata, Loaded.Width(), Loaded.Height(), 1, LeftOut);
        }
        TPicture Preview = RenderPicture(std::move(Loaded), Options).Preview;
        MakePicture(Preview, Folder, Name, TResultFormat::Bmp, Options.Quality);
        MakePicture(Preview, Folder, Name, TResultFormat::Jpeg, Options.Quality);
    } catch (const EOutOfMemory& E) {
        std::puts(E.what());
        return 2;
    } catch (const EStreamError& E) {
        std::puts(E.what());
        return 2;
    } catch (const std::bad_alloc&) {
        std::puts("Out of memory");
        return 2;
    } catch (const EError& E) {
        std::puts(E.what());
        return 1;
    }
    return 0;
}

void PrintPeakMemory()
{
    std::ifstream Status("/proc/self/status");
    for (std::string Line; std::getline(Status, Line);)
        if (Line.rfind("VmHWM:", 0) == 0)
            std::puts(Line.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    const bool Photo = argc == 4 && std::string(argv[3]) == "--photo";
    if (argc != 3 && !Photo) {
        std::fputs("usage: bounded_cost_child FILE OUTPUT_FOLDER [--photo]\n", stderr);
        return 3;
    }
    const int Status = MakePictures(argv[1], argv[2], Photo);
    PrintPeakMemory();
    return Status;
}
