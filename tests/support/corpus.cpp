/*
 * Finds test data under the folder that KELVANE_TESTDATA names, and lists its picture files.
 */
#include "tests/support/corpus.h"

#include <algorithm>
#include <cctype>

std::string Corpus(const std::string& Path)
{
    return std::string(KELVANE_TESTDATA) + "/" + Path;
}

std::vector<std::filesystem::path> CorpusPictures()
{
    std::vector<std::filesystem::path> Files;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Corpus(""))) {
        if (!Entry.is_regular_file())
            continue;
        // Extensions are compared in lower case, so ".JPG" counts; only the last extension is
        // seen, so "a.jpg.bak" does not.
        std::string Extension = Entry.path().extension().string();
        std::transform(Extension.begin(), Extension.end(), Extension.begin(),
                       [](unsigned char C) { return char(std::tolower(C)); });
        if (Extension == ".bmp" || Extension == ".pcx" || Extension == ".jpg" || Extension == ".jpeg" ||
            Extension == ".png" || Extension == ".webp" || Extension == ".gif" || Extension == ".tif" ||
            Extension == ".tiff" || Extension == ".heic" || Extension == ".heif" || Extension == ".avif")
            Files.push_back(Entry.path());
    }
    // Directory iteration order is unspecified; sorting makes the list the same on every run.
    std::sort(Files.begin(), Files.end());
    return Files;
}
