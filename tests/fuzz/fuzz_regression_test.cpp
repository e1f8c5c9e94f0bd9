// Every input that fuzzing ever found at fault is kept in fuzz/regressions/,
// and goes through the fuzzers' own body here, so that the ordinary test run
// (and its sanitizer build) proves each fault stays fixed. The corpus goes
// through the same body under every picture extension, as a user may give a
// file any name, and through the metadata fuzzer's body.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/exercise_input.h"
#include "fuzz/exercise_metadata.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadAll(const fs::path& Path)
{
    std::ifstream File(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
}

void Exercise(const std::string& Extension, const fs::path& Path)
{
    SCOPED_TRACE(Path.string() + " as ." + Extension);
    const std::vector<uint8_t> Data = ReadAll(Path);
    KelvaneFuzz::ExerciseInput(Extension, Data.data(), Data.size());
}

std::vector<fs::path> FilesUnder(const fs::path& Folder)
{
    std::vector<fs::path> Files;
    if (fs::is_directory(Folder))
        for (const auto& Entry : fs::recursive_directory_iterator(Folder))
            if (Entry.is_regular_file() && Entry.path().extension() != ".md")
                Files.push_back(Entry.path());
    return Files;
}

TEST(FuzzRegressions, EveryKeptInputLoadsOrFailsWithAMessage)
{
    const fs::path Kept = fs::path(KELVANE_SOURCE_DIR) / "fuzz" / "regressions";
    ASSERT_TRUE(fs::is_directory(Kept));
    const std::pair<const char*, const char*> Targets[] = {{"bmp", "bmp"}, {"pcx", "pcx"}, {"jpeg", "jpg"}};
    for (const auto& [Target, Extension] : Targets)
        for (const fs::path& Input : FilesUnder(Kept / Target))
            Exercise(Extension, Input);
}

TEST(FuzzRegressions, MetadataOfEveryKeptInputAndCorpusFile)
{
    std::vector<fs::path> Inputs = FilesUnder(fs::path(KELVANE_SOURCE_DIR) / "fuzz" / "regressions" / "metadata");
    for (const fs::path& Input : FilesUnder(KELVANE_TESTDATA))
        Inputs.push_back(Input);
    for (const fs::path& Input : Inputs) {
        SCOPED_TRACE(Input.string());
        const std::vector<uint8_t> Data = ReadAll(Input);
        KelvaneFuzz::ExerciseMetadata(Data.data(), Data.size());
    }
}

TEST(FuzzRegressions, EveryCorpusFileUnderEveryExtension)
{
    const std::vector<fs::path> Corpus = FilesUnder(KELVANE_TESTDATA);
    ASSERT_GT(Corpus.size(), 200u);
    for (const fs::path& Input : Corpus)
        for (const char* Extension : {"bmp", "pcx", "jpg"})
            Exercise(Extension, Input);
}

}  // namespace
