// kelvane-batch --fast-load, run as a user runs it: the same files for any
// number of jobs, and results of their own, beside the exact ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/app/batch_program.h"
#include "tests/support/corpus.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The results of a run over the photos with Arguments, by name.
std::map<std::string, std::vector<uint8_t>> Results(const std::string& Arguments)
{
    TTempFolder Root;
    const fs::path Folder = Root.Path() / "photos";
    fs::create_directory(Folder);
    for (const char* File : {"c420_ladybird_96x60.jpg", "c444_garden_96x60.jpg", "cprog_raindrops_96x60.jpg",
                             "gray_dune_96x60.jpg", "c420_ladybird_96x60_truncated.jpg"})
        fs::copy_file(Corpus(std::string("jpeg/") + File), Folder / File);
    const TRun Run = RunBatchProgram(Arguments + " --width 12 --height 9 --bmp " + Quoted(Folder), Root.Path());
    EXPECT_EQ(Run.Status, 0) << Arguments << Run.Err;
    std::map<std::string, std::vector<uint8_t>> Files;
    for (const auto& Entry : fs::directory_iterator(Folder / "bmp"))
        Files[Entry.path().filename().string()] = ReadBytes(Entry.path());
    EXPECT_EQ(Files.size(), 5u) << Arguments;
    return Files;
}

TEST(BatchFastLoad, AnyNumberOfJobsWritesTheSameFiles)
{
    const auto One = Results("--fast-load --jobs 1");
    EXPECT_EQ(Results("--fast-load --jobs 2"), One);
    // The photos were decoded reduced: their results are their own.
    const auto Exact = Results("--jobs 1");
    for (const auto& [Name, Bytes] : One)
        EXPECT_NE(Bytes, Exact.at(Name)) << Name;
}

}  // namespace
