// Every input that fuzzing ever found at fault is kept in fuzz/regressions/,
// and goes through the fuzzers' own body here, so that the ordinary test run
// (and its sanitizer build) proves each fault stays fixed. The corpus goes
// through the same body under every picture extension, as a user may give a
// file any name, and through the metadata fuzzer's body. The JPEG writer's
// body compresses a bitmap of every format the fuzzer chooses among.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fuzz/exercise_format_metadata.h"
#include "fuzz/exercise_input.h"
#include "fuzz/exercise_jpeg_writer.h"
#include "fuzz/exercise_metadata.h"
#include "pictures/heif/heif_metadata.h"
#include "pictures/tiff/tiff_metadata.h"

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
    const std::pair<const char*, const char*> Targets[] = {{"bmp", "bmp"}, {"pcx", "pcx"},   {"jpeg", "jpg"},
                                                           {"png", "png"}, {"webp", "webp"}, {"gif", "gif"},
                                                           {"tiff", "tif"}, {"heif", "heic"}};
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

// The HEIF and TIFF fuzzers read their inputs' metadata too: the inputs
// kept from both, and the corpus, go through both readers.
TEST(FuzzRegressions, HeifAndTiffMetadataOfEveryKeptInputAndCorpusFile)
{
    const fs::path Kept = fs::path(KELVANE_SOURCE_DIR) / "fuzz" / "regressions";
    std::vector<fs::path> Inputs = FilesUnder(KELVANE_TESTDATA);
    for (const char* Target : {"heif", "tiff"})
        for (const fs::path& Input : FilesUnder(Kept / Target))
            Inputs.push_back(Input);
    for (const fs::path& Input : Inputs) {
        SCOPED_TRACE(Input.string());
        const std::vector<uint8_t> Data = ReadAll(Input);
        KelvaneFuzz::ExerciseFormatMetadata(ReadHeifMetadata, true, Data.data(), Data.size());
        KelvaneFuzz::ExerciseFormatMetadata(ReadTiffMetadata, false, Data.data(), Data.size());
    }
}

TEST(FuzzRegressions, EveryCorpusFileUnderEveryExtension)
{
    const std::vector<fs::path> Corpus = FilesUnder(KELVANE_TESTDATA);
    ASSERT_GT(Corpus.size(), 200u);
    for (const fs::path& Input : Corpus)
        for (const char* Extension : {"bmp", "pcx", "jpg", "png", "webp", "gif", "tif", "heic"})
            Exercise(Extension, Input);
}

// Every format at the smallest and the largest size and at both ends of the
// quality range, with the longest colour table or chosen masks, then every
// kept input.
TEST(FuzzRegressions, JpegWriterOnEveryFormatAndKeptInput)
{
    std::mt19937 Gen(71);
    std::vector<std::vector<uint8_t>> Inputs;
    for (int Format = 0; Format < int(KelvaneFuzz::TWriterFormat::Count); ++Format)
        for (int Side : {1, KelvaneFuzz::MaxWriterSide})
            for (uint8_t Quality : {0, 99}) {
                const uint8_t Low = uint8_t((Side - 1) & 0xFF), High = uint8_t((Side - 1) >> 8);
                std::vector<uint8_t> Input{Low, High, Low, High, Quality, uint8_t(Format), 0xFF};
                for (int I = 0; I < 2000; ++I)
                    Input.push_back(uint8_t(Gen()));
                Inputs.push_back(std::move(Input));
            }
    for (const fs::path& Kept : FilesUnder(fs::path(KELVANE_SOURCE_DIR) / "fuzz" / "regressions" / "jpeg_writer"))
        Inputs.push_back(ReadAll(Kept));
    for (const std::vector<uint8_t>& Input : Inputs) {
        const KelvaneFuzz::TWriterInput Chosen = KelvaneFuzz::ReadWriterInput(Input);
        SCOPED_TRACE(std::to_string(Chosen.Bitmap.Width()) + "x" + std::to_string(Chosen.Bitmap.Height()) + ", " +
                     std::to_string(Chosen.Bitmap.BitsPerPixel()) + " bits, quality " + std::to_string(Chosen.Quality));
        KelvaneFuzz::ExerciseJpegWriter(Input.data(), Input.size());
    }
}

}  // namespace
