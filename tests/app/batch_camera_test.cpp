// kelvane-batch --keep-metadata on files of real cameras and photo programs
// (jpeg/camera/ of the corpus, from ExifTool's test set): exiftool reads from
// each result every EXIF, maker-note, XMP and IPTC tag of its source, and
// the same warnings, but what tells of the written picture: its sizes, its
// orientation once turned upright, and the source's thumbnail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/batch_program.h"
#include "tests/support/corpus.h"
#include "tests/support/exiftool.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The tags of a photo's metadata, as exiftool reads them.
const std::string PhotoTags = "-EXIF:all -MakerNotes:all -XMP:all -IPTC:all -File:Comment -ExifTool:Warning";

// Tags, without those that tell of the written picture rather than the photo.
TExiftoolTags AboutThePhoto(TExiftoolTags Tags)
{
    std::erase_if(Tags, [](const auto& Tag) {
        const std::string& Name = Tag.first;
        return Name.starts_with("IFD1:") || Name == "IFD0:Orientation" || Name == "ExifIFD:ExifImageWidth" ||
               Name == "ExifIFD:ExifImageHeight";
    });
    return Tags;
}

// What exiftool reads from each camera file and from its result.
struct TCameraRun {
    std::vector<std::string> Names;
    std::vector<TExiftoolTags> Sources, Results;
};

// Runs kelvane-batch with Options over a copy of the camera files into a
// 40 x 30 box, and reads the photo's tags of each file and its result.
TCameraRun RunOverCameraFiles(const TTempFolder& Root, const std::string& Options)
{
    const fs::path In = Root.Path() / "in";
    fs::copy(Corpus("jpeg/camera"), In);
    const TRun Run = RunBatchProgram(Options + " --width 40 --height 30 '" + In.string() + "'", Root.Path());
    EXPECT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_EQ(Run.Err, "");
    TCameraRun Files;
    std::vector<fs::path> Sources, Results;
    for (const fs::directory_entry& Entry : fs::directory_iterator(In))
        if (Entry.is_regular_file()) {
            Files.Names.push_back(Entry.path().filename().string());
            Sources.push_back(Entry.path());
            Results.push_back(In / "jpg" / Entry.path().filename());
        }
    EXPECT_EQ(Files.Names.size(), 24u);
    Files.Sources = ExiftoolTags(Sources, PhotoTags);
    Files.Results = ExiftoolTags(Results, PhotoTags);
    return Files;
}

TEST(BatchCamera, ExiftoolReadsEachCamerasMetadataFromItsResult)
{
    TTempFolder Root;
    const auto [Names, Sources, Results] = RunOverCameraFiles(Root, "--keep-metadata");
    int MakerNoteTags = 0;
    for (size_t I = 0; I < Sources.size(); ++I) {
        const std::string& Name = Names[I];
        ASSERT_FALSE(Results[I].empty()) << Name;
        EXPECT_EQ(AboutThePhoto(Results[I]), AboutThePhoto(Sources[I])) << Name;
        // The sizes are the result's: the box, the picture centred in it.
        if (Sources[I].contains("ExifIFD:ExifImageWidth")) {
            EXPECT_EQ(Results[I].at("ExifIFD:ExifImageWidth"), "40") << Name;
            EXPECT_EQ(Results[I].at("ExifIFD:ExifImageHeight"), "30") << Name;
        }
        EXPECT_EQ(Results[I].contains("IFD0:Orientation") ? Results[I].at("IFD0:Orientation") : "",
                  Sources[I].contains("IFD0:Orientation") ? Sources[I].at("IFD0:Orientation") : "")
            << Name;
        for (const auto& [Tag, Value] : Sources[I])
            MakerNoteTags += !Tag.starts_with("IFD") && !Tag.starts_with("ExifIFD") && !Tag.starts_with("XMP") &&
                             !Tag.starts_with("IPTC") && !Tag.starts_with("GPS") && !Tag.starts_with("Interop");
    }
    // The table is worth its name: the cameras' own tags are there to lose.
    EXPECT_GT(MakerNoteTags, 1300);
}

// Turned upright, a photo's result says so: Orientation 1 where the source
// had one, and every other tag as before.
TEST(BatchCamera, UprightResultsSayOrientationOne)
{
    TTempFolder Root;
    const auto [Names, Sources, Results] = RunOverCameraFiles(Root, "--keep-metadata --auto-orient");
    int Turned = 0;
    for (size_t I = 0; I < Sources.size(); ++I) {
        const std::string& Name = Names[I];
        EXPECT_EQ(AboutThePhoto(Results[I]), AboutThePhoto(Sources[I])) << Name;
        if (Sources[I].contains("IFD0:Orientation")) {
            EXPECT_EQ(Results[I].at("IFD0:Orientation"), "1") << Name;
            Turned += Sources[I].at("IFD0:Orientation") != "1";
        }
    }
    EXPECT_EQ(Turned, 2);  // MWG.jpg (6) and Pentax.jpg (8)
}

}  // namespace
