// The photo options of the window: a phone photo shown and written upright,
// its metadata kept as chosen, the output folder and "Skip existing", and
// kelvane-batch reading all of them from the window's settings.
#include "tests/window/window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "app/load_picture.h"
#include "app/options.h"
#include "app/window/file_list_box.h"
#include "tests/support/corpus.h"
#include "tests/support/file_bytes.h"

namespace {

// 99x75 as stored, with an EXIF block of orientation 6: upright it is 75 wide
// and 99 high.
const char* const Photo = "png/exif_canon_orient6_ladybird_99x75.png";

bool HasExif(const fs::path& File)
{
    const std::vector<uint8_t> Bytes = ReadBytes(File);
    const std::string_view Marker("Exif\0\0", 6);
    return std::search(Bytes.begin(), Bytes.end(), Marker.begin(), Marker.end()) != Bytes.end();
}

class WindowPhotoTest : public WindowTest {
protected:
    fs::path StartOnPhoto()
    {
        fs::path Pictures = Folder("pics");
        fs::copy_file(Corpus(Photo), Pictures / "photo.png");
        StartIn(Pictures);
        FireDelay();
        return Pictures;
    }
    // The size of the written result, as the window would load it.
    static std::pair<int, int> SizeOf(const fs::path& File)
    {
        const TLoadedPicture Loaded = LoadPicture(File.string(), TScaleOptions{});
        return {Loaded.Width(), Loaded.Height()};
    }
};

// Without "Center" the file holds just the result: upright, the photo is
// taller than wide and fits the box's height; as stored it is wider.
TEST_F(WindowPhotoTest, UprightTurnsThePreviewAndTheWrittenFile)
{
    const fs::path Pictures = StartOnPhoto();
    Child<QCheckBox>("cbCenter")->click();
    const fs::path Written = Pictures / "jpg" / "photo.jpg";
    struct TCase {
        bool Upright;
        int Width, Height;
    };
    for (const TCase& C : {TCase{false, 396, 300}, TCase{true, 227, 300}, TCase{false, 396, 300}}) {
        Child<QCheckBox>("cbAutoOrient")->setChecked(C.Upright);
        EXPECT_TRUE(Title().endsWith(C.Upright ? "photo.png 75x99" : "photo.png 99x75")) << Title().toStdString();
        EXPECT_EQ(Form->Workflow().KeptGeometry().ResultWidth, C.Width) << C.Upright;
        EXPECT_EQ(Form->Workflow().KeptGeometry().ResultHeight, C.Height) << C.Upright;
        Child<QPushButton>("bMake1")->click();
        EXPECT_EQ(SizeOf(Written), std::make_pair(C.Width, C.Height)) << C.Upright;
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
}

TEST_F(WindowPhotoTest, TheMetadataChoiceDecidesWhetherTheExifBlockIsKept)
{
    const fs::path Pictures = StartOnPhoto();
    const fs::path Written = Pictures / "jpg" / "photo.jpg";
    for (int Choice : {MetadataNone, MetadataProfile, MetadataAll, MetadataAllButLocation, MetadataNone}) {
        Child<QComboBox>("cbMetadata")->setCurrentIndex(Choice);
        Child<QPushButton>("bMake1")->click();
        EXPECT_EQ(HasExif(Written), Choice == MetadataAll || Choice == MetadataAllButLocation) << Choice;
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
    EXPECT_TRUE(Reports.isEmpty()) << Reports.join("\n").toStdString();

    // What a PNG result has no place for is named in a report, as
    // kelvane-batch warns of it; the file is written without it.
    fs::copy_file(Corpus("jpeg/xmp_iptc_ladybird_99x75.jpg"), Pictures / "tagged.jpg");
    Form->SelectDirectory = [&](const std::string&) -> std::optional<std::string> { return Pictures.string(); };
    Child<QPushButton>("bDIR")->click();
    Child<TFileListBox>("FileBox")->SetItemIndex(1);
    Child<QComboBox>("cbMetadata")->setCurrentIndex(MetadataAll);
    Child<QComboBox>("cbFormat")->setCurrentIndex(1);
    Child<QPushButton>("bMake1")->click();
    EXPECT_TRUE(fs::exists(Pictures / "png" / "tagged.png"));
    EXPECT_EQ(Reports, QStringList({QString::fromStdString((Pictures / "tagged.jpg").string()) +
                                    ": extended XMP data has no place in a PNG file; not copied"}));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
}

TEST_F(WindowPhotoTest, ResultsGoIntoTheOutputFolderAndSkipExistingLeavesThem)
{
    const fs::path Pictures = StartOnPhoto();
    const fs::path Out = Root / "out";
    // A folder typed without a leading "/" lies within the list's folder.
    auto* OutputDir = Child<QLineEdit>("edOutputDir");
    OutputDir->setText("../out");
    emit OutputDir->editingFinished();
    EXPECT_EQ(OutputDir->text().toStdString(), Out.string());
    Child<QPushButton>("bMake1")->click();
    ASSERT_TRUE(fs::exists(Out / "photo.jpg"));
    EXPECT_FALSE(fs::exists(Pictures / "jpg"));
    const std::vector<uint8_t> First = ReadBytes(Out / "photo.jpg");

    // A newer result is left as it is, and the report says so; without the
    // box it is written again.
    Child<QCheckBox>("cbSkipExisting")->setChecked(true);
    Child<QCheckBox>("cbGray")->click();
    Child<QPushButton>("bMake1")->click();
    EXPECT_EQ(ReadBytes(Out / "photo.jpg"), First);
    EXPECT_EQ(Reports, QStringList({QString::fromStdString((Out / "photo.jpg").string()) +
                                    " is newer than its picture and was left as it is (Skip existing)."}));
    // A run that ends early counts what it left apart from what it wrote.
    std::ofstream(Pictures / "q.bmp") << "this is no bitmap";
    Form->SelectDirectory = [&](const std::string&) -> std::optional<std::string> { return Pictures.string(); };
    Child<QPushButton>("bDIR")->click();
    Errors.clear();
    Child<QPushButton>("bMakeAll")->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].endsWith("No picture was written.\n1 picture was left as before: newer results were there "
                                   "(Skip existing).")) << Errors[0].toStdString();
    EXPECT_EQ(ReadBytes(Out / "photo.jpg"), First);
    Errors.clear();
    Child<TFileListBox>("FileBox")->SetItemIndex(0);

    Child<QCheckBox>("cbSkipExisting")->setChecked(false);
    Child<QPushButton>("bMake1")->click();
    EXPECT_NE(ReadBytes(Out / "photo.jpg"), First);

    // The chooser starts at the output folder and sets it.
    std::string AskedAt;
    Form->SelectDirectory = [&](const std::string& Current) -> std::optional<std::string> {
        AskedAt = Current;
        return (Root / "chosen").string();
    };
    Child<QToolButton>("sbOutputDir")->click();
    EXPECT_EQ(AskedAt, Out.string());
    EXPECT_EQ(OutputDir->text().toStdString(), (Root / "chosen").string());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
}

// An output folder is made with the folders it lies in; one that cannot be
// made is said once, before anything is loaded or written.
TEST_F(WindowPhotoTest, TheOutputFolderIsMadeOrRefusedOnce)
{
    const fs::path Pictures = StartOnPhoto();
    std::ofstream(Root / "file") << "not a folder";
    auto* OutputDir = Child<QLineEdit>("edOutputDir");
    for (const char* Button : {"bMake1", "bMakeAll"}) {
        SCOPED_TRACE(Button);
        Errors.clear();
        OutputDir->setText(QString::fromStdString((Root / "file" / "out").string()));
        Child<QPushButton>(Button)->click();
        EXPECT_EQ(Errors, QStringList({QString::fromStdString("Cannot create folder \"" +
                                                              (Root / "file" / "out").string() + "\". Not a directory")}));
        EXPECT_TRUE(Reports.isEmpty()) << Reports.join("\n").toStdString();

        OutputDir->setText(QString::fromStdString((Root / Button / "a" / "b").string()));
        Errors.clear();
        Child<QPushButton>(Button)->click();
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
        EXPECT_TRUE(fs::exists(Root / Button / "a" / "b" / "photo.jpg"));
    }
    EXPECT_FALSE(fs::exists(Pictures / "jpg"));
}

// The window's photo options, stored when it closes, are what kelvane-batch
// --window-settings starts from: the same files, in the stored output folder
// unless --output names another; the options come back on the next start.
TEST_F(WindowPhotoTest, KelvaneBatchWithTheWindowsSettingsTakesThePhotoOptions)
{
    const fs::path Pictures = Folder("pics");
    fs::copy_file(Corpus(Photo), Pictures / "photo.png");
    fs::copy_file(Corpus("jpeg/xmp_iptc_ladybird_99x75.jpg"), Pictures / "tagged.jpg");
    StartIn(Pictures);
    FireDelay();
    Child<QCheckBox>("cbCenter")->click();
    Child<QCheckBox>("cbAutoOrient")->setChecked(true);
    Child<QComboBox>("cbMetadata")->setCurrentIndex(MetadataAllButLocation);
    Child<QCheckBox>("cbToSrgb")->setChecked(true);
    Child<QCheckBox>("cbShrinkOnly")->setChecked(true);
    Form->SelectDirectory = [&](const std::string&) -> std::optional<std::string> { return (Root / "out").string(); };
    Child<QToolButton>("sbOutputDir")->click();
    Child<QPushButton>("bMakeAll")->click();
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
    Child<QCheckBox>("cbSkipExisting")->setChecked(true);
    StopWindow();
    fs::rename(Root / "out", Root / "window");

    // Upright and shrunk only, without "Center": the photo keeps its 75x99.
    EXPECT_EQ(SizeOf(Root / "window" / "photo.jpg"), std::make_pair(75, 99));
    EXPECT_TRUE(HasExif(Root / "window" / "photo.jpg"));
    const std::string Batch = "XDG_CONFIG_HOME='" + (Root / "config").string() + "' '" KELVANE_BATCH_PROGRAM
                              "' --window-settings '" + Pictures.string() + "' > /dev/null";
    ASSERT_EQ(std::system(Batch.c_str()), 0);
    ASSERT_EQ(std::system((Batch + " --output '" + (Root / "given").string() + "'").c_str()), 0);
    for (const char* Name : {"photo.jpg", "tagged.jpg"}) {
        const std::vector<uint8_t> Window = ReadBytes(Root / "window" / Name);
        EXPECT_EQ(ReadBytes(Root / "out" / Name), Window) << Name;
        EXPECT_EQ(ReadBytes(Root / "given" / Name), Window) << Name;
    }
    EXPECT_FALSE(fs::exists(Pictures / "jpg"));

    // With the stored "Skip existing", a second run leaves the newer results.
    fs::resize_file(Root / "out" / "photo.jpg", 10);
    ASSERT_EQ(std::system(Batch.c_str()), 0);
    EXPECT_EQ(fs::file_size(Root / "out" / "photo.jpg"), 10u);

    StartIn(Pictures);
    EXPECT_TRUE(Child<QCheckBox>("cbAutoOrient")->isChecked());
    EXPECT_EQ(Child<QComboBox>("cbMetadata")->currentIndex(), MetadataAllButLocation);
    EXPECT_TRUE(Child<QCheckBox>("cbToSrgb")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>("cbShrinkOnly")->isChecked());
    EXPECT_EQ(Child<QLineEdit>("edOutputDir")->text().toStdString(), (Root / "out").string());
    EXPECT_TRUE(Child<QCheckBox>("cbSkipExisting")->isChecked());
}

}  // namespace
