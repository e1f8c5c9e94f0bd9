// kelvane-batch never writes over a picture it takes: a result that would
// replace one of the run's pictures, under its own name or through a link, is
// not written and is named, the other pictures are, and the status says not
// every picture was written.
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

// Every file of Folder (not below it) by name, with its bytes.
std::map<std::string, std::vector<uint8_t>> Contents(const fs::path& Folder)
{
    std::map<std::string, std::vector<uint8_t>> Files;
    for (const auto& Entry : fs::directory_iterator(Folder))
        if (Entry.is_regular_file())
            Files[Entry.path().filename().string()] = ReadBytes(Entry.path());
    return Files;
}

std::string Refusal(const fs::path& Output, const fs::path& Source)
{
    const std::string Same = Output == Source ? "is the source picture" : "is the same file as the source picture";
    return "Not written: its result \"" + Output.string() + "\" " + Same + " \"" + Source.string() +
           "\", which is kept as it is";
}

// The folder of the pictures as the folder of --output, with either writer,
// on one thread and on two. "x.bmp" writes where the later "x.jpg" is. Every
// file of the folder keeps its bytes, those of an earlier run included (a
// second run refuses them as its pictures), the refused pictures are named
// with the source each would replace, and the others are written.
TEST(BatchSources, OutputIntoThePicturesFolderLeavesEveryOriginal)
{
    struct TCase {
        std::string Writer;
        std::vector<std::pair<std::string, std::string>> Refused;  // picture, and the source its result is
        std::vector<std::string> Written;
    };
    const TCase Cases[] = {
        {"", {{"a.jpg", "a.jpg"}, {"x.bmp", "x.jpg"}, {"x.jpg", "x.jpg"}}, {"b.jpg", "c.jpg"}},
        {"--bmp ", {{"b.bmp", "b.bmp"}, {"x.bmp", "x.bmp"}, {"x.jpg", "x.bmp"}}, {"a.bmp", "c.bmp"}},
    };
    for (const TCase& Case : Cases) {
        for (const std::string Jobs : {"--jobs 1 ", "--jobs 2 "}) {
            const std::string Arguments = Case.Writer + Jobs;
            TTempFolder Root;
            const fs::path Folder = Root.Path() / "pictures";
            fs::create_directory(Folder);
            fs::copy_file(Corpus("jpeg/c420_ladybird_96x60.jpg"), Folder / "a.jpg");
            fs::copy_file(Corpus("bmp/photo/ladybird_99x75_8bit_netpbm.bmp"), Folder / "b.bmp");
            fs::copy_file(Corpus("pcx/p8_netpbm_ladybird_100x60.pcx"), Folder / "c.pcx");
            fs::copy_file(Corpus("bmp/photo/garden_96x60_16bit_565_imagemagick.bmp"), Folder / "x.bmp");
            fs::copy_file(Corpus("jpeg/c444_garden_96x60.jpg"), Folder / "x.jpg");

            const auto Before = Contents(Folder);
            TRun Run = RunBatchProgram(Arguments + "--output " + Quoted(Folder) + " " + Quoted(Folder), Root.Path());
            EXPECT_EQ(Run.Status, 1) << Arguments << Run.Err;
            EXPECT_NE(Run.Err.find("3 pictures could not be written:"), std::string::npos) << Arguments << Run.Err;
            for (const auto& [Picture, Source] : Case.Refused)
                EXPECT_NE(Run.Err.find(Picture + ": " + Refusal(Folder / Source, Folder / Source) + "\n"),
                          std::string::npos)
                    << Arguments << Picture << "\n" << Run.Err;
            const auto After = Contents(Folder);
            for (const auto& [Name, Bytes] : Before)
                EXPECT_TRUE(After.at(Name) == Bytes) << Arguments << Name << " was written over";
            for (const std::string& Name : Case.Written)
                EXPECT_EQ(After.count(Name), 1u) << Arguments << Name;
            EXPECT_EQ(After.size(), Before.size() + Case.Written.size()) << Arguments;

            Run = RunBatchProgram(Arguments + "--output " + Quoted(Folder) + " " + Quoted(Folder), Root.Path());
            EXPECT_EQ(Run.Status, 1) << Arguments << Run.Err;
            EXPECT_TRUE(Contents(Folder) == After) << Arguments << "a second run wrote over an earlier result";
        }
    }
}

// The results' folder holds a hard link and a symbolic link to two of the
// pictures: their results are refused and the links and pictures stay as they
// were; the third picture is written beside them.
TEST(BatchSources, ALinkToAPictureIsNotWrittenOver)
{
    TTempFolder Root;
    const fs::path Folder = Root.Path() / "pictures";
    fs::create_directories(Folder / "jpg");
    fs::copy_file(Corpus("jpeg/c420_ladybird_96x60.jpg"), Folder / "a.jpg");
    fs::copy_file(Corpus("jpeg/c444_garden_96x60.jpg"), Folder / "b.jpg");
    fs::copy_file(Corpus("bmp/photo/ladybird_99x75_8bit_netpbm.bmp"), Folder / "c.bmp");
    fs::create_hard_link(Folder / "a.jpg", Folder / "jpg/a.jpg");
    fs::create_symlink("../b.jpg", Folder / "jpg/b.jpg");
    const auto Before = Contents(Folder);

    const TRun Run = RunBatchProgram(Quoted(Folder), Root.Path());
    EXPECT_EQ(Run.Status, 1) << Run.Err;
    EXPECT_NE(Run.Err.find("2 pictures could not be written:\na.jpg: " +
                           Refusal(Folder / "jpg/a.jpg", Folder / "a.jpg") + "\nb.jpg: " +
                           Refusal(Folder / "jpg/b.jpg", Folder / "b.jpg") + "\n"),
              std::string::npos)
        << Run.Err;
    EXPECT_TRUE(Contents(Folder) == Before);
    EXPECT_TRUE(fs::equivalent(Folder / "a.jpg", Folder / "jpg/a.jpg"));
    EXPECT_TRUE(fs::is_symlink(Folder / "jpg/b.jpg"));
    EXPECT_GT(fs::file_size(Folder / "jpg/c.jpg"), 100u);
}

}  // namespace
