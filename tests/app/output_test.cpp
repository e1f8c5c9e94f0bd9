// "Make Picture": the output folder and name, the subfolder it creates, and
// how a write that cannot be done is reported.
#include <gtest/gtest.h>

#include <fstream>

#include "app/output.h"
#include "app/workflow.h"
#include "tests/app/workflow_fixture.h"
#include "tests/support/file_bytes.h"

namespace {

TEST(OutputNames, ExtensionIsReplacedByTheSubfoldersWord)
{
    const struct {
        const char* Name;
        bool Jpg;
        const char* Path;
    } Cases[] = {
        {"a.bmp", true, "/pics/jpg/a.jpg"},     {"a.bmp", false, "/pics/bmp/a.bmp"},
        {"a.b.jpeg", true, "/pics/jpg/a.b.jpg"}, {"A.JPG", true, "/pics/jpg/A.jpg"},
        {"A.JPG", false, "/pics/bmp/A.bmp"},    {"noext", true, "/pics/jpg/noext.jpg"},
        {"x.PCX", false, "/pics/bmp/x.bmp"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(OutputFileName("/pics", C.Name, C.Jpg), C.Path) << C.Name;
    EXPECT_EQ(OutputFolder("/pics", true), "/pics/jpg");
    EXPECT_EQ(OutputFolder("/pics", false), "/pics/bmp");
}

class Output : public testing::Test {
protected:
    Output()
    {
        Core.SetDrawEnabled();
        PhotoLike(64, 48, 1).SaveToFile(Folder / "a.bmp");
        Core.FileBoxClick(Folder / "a.bmp", BoxOptions(40, 30));
    }
    TTempFolder Folder;
    TWorkflow Core;
};

TEST_F(Output, BmpIsThePreviewAsComposedInANewSubfolder)
{
    MakePicture(Core.Preview(), Folder.Path().string(), "a.bmp", false, 90);
    Core.Preview().SaveToFile(Folder / "expected.bmp");
    EXPECT_EQ(ReadBytes(Folder / "bmp/a.bmp"), ReadBytes(Folder / "expected.bmp"));
}

TEST_F(Output, JpegReplacesAnExistingFile)
{
    std::filesystem::create_directory(Folder.Path() / "jpg");
    std::ofstream(Folder / "jpg/a.jpg") << "old";
    MakePicture(Core.Preview(), Folder.Path().string(), "a.bmp", true, 75);
    const std::vector<uint8_t> Written = ReadBytes(Folder / "jpg/a.jpg");
    ASSERT_GT(Written.size(), 100u);
    EXPECT_EQ(Written[0], 0xFF);
    EXPECT_EQ(Written[1], 0xD8);
}

TEST_F(Output, NoFileSelectedWritesNothing)
{
    MakePicture(Core.Preview(), Folder.Path().string(), "", true, 90);
    EXPECT_FALSE(std::filesystem::exists(Folder.Path() / "jpg"));
}

// A plain file where the subfolder should be: the folder cannot be made, and
// the write fails even for root.
TEST_F(Output, UnwritableFolderIsReportedForBothWriters)
{
    std::ofstream(Folder / "jpg") << "in the way";
    std::ofstream(Folder / "bmp") << "in the way";
    try {
        MakePicture(Core.Preview(), Folder.Path().string(), "a.bmp", true, 90);
        FAIL() << "a JPEG that could not be written passed for written";
    } catch (const EJpegNotWritten& E) {
        EXPECT_EQ(std::string(E.what()), "Cannot write the JPEG file \"" + (Folder / "jpg/a.jpg") + "\".");
    }
    try {
        MakePicture(Core.Preview(), Folder.Path().string(), "a.bmp", false, 90);
        FAIL() << "no error";
    } catch (const EError& E) {
        EXPECT_NE(std::string(E.what()).find("Cannot create file \"" + (Folder / "bmp/a.bmp") + "\""),
                  std::string::npos)
            << E.what();
    }
}

}  // namespace
