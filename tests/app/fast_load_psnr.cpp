// fast_load_psnr: how close kelvane-batch --fast-load comes to the exact
// results, on the JPEG photos given (files, or folders whose .jpg files are
// taken). Each photo is loaded and rendered as BMP results, exactly and with
// FastLoad, into 400x300, 800x600 and 1600x1200 boxes (or those given as
// --box WxH) under the default options, and the two pictures are compared
// by their PSNR. Prints a
// Markdown table: per box, the size the photos were decoded at, and the
// worst, median and best PSNR.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/load_picture.h"
#include "app/render_picture.h"
#include "tests/support/psnr.h"

namespace fs = std::filesystem;

namespace {

using TBoxes = std::vector<std::pair<int, int>>;

std::vector<std::string> Photos(int Count, char** Arguments, TBoxes& Boxes)
{
    std::vector<std::string> Files;
    for (int I = 0; I < Count; ++I) {
        int Width = 0, Height = 0;
        if (std::string(Arguments[I]) == "--box" && I + 1 < Count &&
            std::sscanf(Arguments[I + 1], "%dx%d", &Width, &Height) == 2) {
            Boxes.emplace_back(Width, Height);
            ++I;
            continue;
        }
        if (!fs::is_directory(Arguments[I])) {
            Files.push_back(Arguments[I]);
            continue;
        }
        for (const fs::directory_entry& Entry : fs::directory_iterator(Arguments[I]))
            if (Entry.path().extension() == ".jpg")
                Files.push_back(Entry.path().string());
    }
    std::sort(Files.begin(), Files.end());
    return Files;
}

TPicture Rendered(const std::string& File, const TScaleOptions& Options, std::string* DecodedAt)
{
    TLoadedPicture Loaded = LoadPicture(File, Options);
    if (DecodedAt)
        *DecodedAt = std::to_string(Loaded.Source->Width()) + "x" + std::to_string(Loaded.Source->Height());
    return RenderPicture(std::move(Loaded), Options).Preview;
}

}  // namespace

int main(int Count, char** Arguments)
{
    TBoxes Boxes;
    const std::vector<std::string> Files = Photos(Count - 1, Arguments + 1, Boxes);
    if (Files.empty()) {
        std::fprintf(stderr, "usage: fast_load_psnr [--box WxH]... PHOTO_OR_FOLDER...\n");
        return 2;
    }
    if (Boxes.empty())
        Boxes = {{400, 300}, {800, 600}, {1600, 1200}};
    try {
        std::printf("| Box | Photos | Decoded at | Worst | Median | Best |\n|---|---|---|---|---|---|\n");
        for (const auto& [Width, Height] : Boxes) {
            TScaleOptions Exact{.BoxWidth = Width, .BoxHeight = Height, .Jpg = false};
            TScaleOptions Fast = Exact;
            Fast.FastLoad = true;
            std::vector<double> Figures;
            std::set<std::string> Sizes;
            for (const std::string& File : Files) {
                std::string DecodedAt;
                const TPicture Reduced = Rendered(File, Fast, &DecodedAt);
                const TPicture Full = Rendered(File, Exact, nullptr);
                Sizes.insert(DecodedAt);
                Figures.push_back(Psnr(dynamic_cast<const TBitmap&>(*Full.Graphic()),
                                       dynamic_cast<const TBitmap&>(*Reduced.Graphic())));
            }
            std::sort(Figures.begin(), Figures.end());
            std::string Decoded;
            for (const std::string& Size : Sizes)
                Decoded += (Decoded.empty() ? "" : ", ") + Size;
            std::printf("| %dx%d | %zu | %s | %.1f dB | %.1f dB | %.1f dB |\n", Width, Height, Figures.size(),
                        Decoded.c_str(), Figures.front(), Figures[Figures.size() / 2], Figures.back());
        }
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "fast_load_psnr: %s\n", Error.what());
        return 1;
    }
    return 0;
}
