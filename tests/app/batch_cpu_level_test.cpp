// kelvane-batch at each level that KELVANE_CPU allows, and on as many threads
// as KELVANE_THREADS allows: with the filter, sharpening, blurring and spray
// on, the files it writes are those of the fastest level (KELVANE_CPU unset)
// and those of one thread, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/support/corpus.h"
#include "tests/support/cpu_levels.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using TFiles = std::map<std::string, std::vector<uint8_t>>;

// A JPEG, a 24-bit BMP and a 256-colour PCX picture.
const char* const Pictures[] = {"jpeg/c420_ladybird_99x75.jpg", "bmp/photo/garden_96x60_24bit_netpbm.bmp",
                                "pcx/p8_netpbm_ladybird_100x60.pcx"};

// Runs kelvane-batch with Environment and Options on a copy of Pictures in
// Folder, its error output into Folder/stderr.txt; gives the exit status.
int RunBatch(const std::string& Environment, const std::string& Options, const fs::path& Folder)
{
    fs::create_directories(Folder / "pictures");
    for (const char* Picture : Pictures)
        fs::copy_file(Corpus(Picture), Folder / "pictures" / fs::path(Picture).filename());
    const std::string Command = Environment + " '" + KELVANE_BATCH_PROGRAM + "' " + Options + " '" +
                                (Folder / "pictures").string() + "' >/dev/null 2>'" + (Folder / "stderr.txt").string() +
                                "' </dev/null";
    const int Raw = std::system(Command.c_str());
    return WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
}

// The BMP files a run with Environment writes, by name.
TFiles FilesWith(const std::string& Environment, const std::string& Options, const fs::path& Folder)
{
    EXPECT_EQ(RunBatch(Environment, Options + " --bmp", Folder), 0) << Environment << ": " << Options;
    TFiles Files;
    for (const auto& Entry : fs::directory_iterator(Folder / "pictures" / "bmp"))
        Files[Entry.path().filename().string()] = ReadBytes(Entry.path());
    return Files;
}

// The BMP files a run at Level writes, by name.
TFiles FilesAt(TCpuLevel Level, const std::string& Options, const fs::path& Folder)
{
    return FilesWith(std::string("KELVANE_CPU=") + CpuLevelName(Level), Options, Folder);
}

using BatchAtLevel = TEachCpuLevel;

TEST_P(BatchAtLevel, WritesTheFastestLevelsFiles)
{
    // Enlarging and shrinking, each with sharpening wide enough for its
    // fast runs, and blurring; spray goes on across the pictures of a run.
    const char* const Runs[] = {"--width 331 --height 247 --sharpness 5 --spray 4",
                                "--width 41 --height 29 --priority M --sharpness 2",
                                "--width 120 --height 90 --sharpness -3 --spray 9"};
    TTempFolder Root;
    for (size_t Run = 0; Run < std::size(Runs); ++Run) {
        const std::string Options = Runs[Run];
        const fs::path Folder = Root.Path() / std::to_string(Run);
        const TFiles Fastest = FilesWith("KELVANE_CPU=", Options, Folder / "fastest");
        EXPECT_EQ(Fastest.size(), std::size(Pictures)) << Options;
        EXPECT_TRUE(FilesAt(GetParam(), Options, Folder / "level") == Fastest) << Options;
    }
}

// Every picture of the corpus, one run at Environment: the files written
// (the pictures that cannot be loaded are passed over).
TFiles CorpusFilesWith(const std::string& Environment, const fs::path& Folder)
{
    fs::create_directories(Folder);
    for (const fs::path& Picture : CorpusPictures()) {
        std::string Name = fs::relative(Picture, Corpus("")).string();
        std::replace(Name.begin(), Name.end(), '/', '_');
        fs::copy_file(Picture, Folder / Name);
    }
    const std::string Command = Environment + " '" + KELVANE_BATCH_PROGRAM +
                                "' --keep-going --bmp --width 160 --height 120 --sharpness 2 --spray 3 '" +
                                Folder.string() + "' >/dev/null 2>&1 </dev/null";
    EXPECT_NE(std::system(Command.c_str()), -1);
    TFiles Files;
    for (const auto& Entry : fs::directory_iterator(Folder / "bmp"))
        Files[Entry.path().filename().string()] = ReadBytes(Entry.path());
    return Files;
}

TEST_P(BatchAtLevel, EveryCorpusPictureGivesTheFastestLevelsFile)
{
    TTempFolder Root;
    const TFiles Fastest = CorpusFilesWith("KELVANE_CPU=", Root.Path() / "fastest");
    EXPECT_GT(Fastest.size(), 150u);
    EXPECT_TRUE(CorpusFilesWith(std::string("KELVANE_CPU=") + CpuLevelName(GetParam()), Root.Path() / "level") ==
                Fastest);
}

INSTANTIATE_TEST_SUITE_P(Levels, BatchAtLevel,
                         testing::Values(TCpuLevel::Reference, TCpuLevel::Portable, TCpuLevel::Avx2, TCpuLevel::Avx512),
                         CpuLevelTestName);

// Results large enough to be shared among threads; spray goes on across the
// three pictures of the run.
TEST(BatchThreads, EveryThreadCountWritesTheOneThreadFiles)
{
    const char* const Runs[] = {"--width 1500 --height 1100 --sharpness 5 --spray 7",
                                "--width 1400 --height 1000 --sharpness -3 --spray 2 --rotate 90cw"};
    TTempFolder Root;
    for (size_t Run = 0; Run < std::size(Runs); ++Run) {
        const std::string Options = Runs[Run];
        const fs::path Folder = Root.Path() / std::to_string(Run);
        const TFiles One = FilesWith("KELVANE_THREADS=1", Options, Folder / "one");
        EXPECT_EQ(One.size(), std::size(Pictures)) << Options;
        EXPECT_TRUE(FilesWith("KELVANE_THREADS=4", Options, Folder / "all") == One) << Options;
    }
}

TEST(BatchCpuLevel, UnknownLevelIsReportedOnceAndIgnored)
{
    TTempFolder Root;
    EXPECT_EQ(RunBatch("KELVANE_CPU=fastest", "--width 80 --height 60", Root.Path()), 0);
    EXPECT_EQ(ReadBytes(Root.Path() / "stderr.txt"),
              BytesOf("KELVANE_CPU=\"fastest\" is not reference, portable, plain, avx2 or avx512; ignored\n"));
}

}  // namespace
