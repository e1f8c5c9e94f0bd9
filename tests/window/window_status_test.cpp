// The window's status line: the decoder's warnings about the picture shown,
// what "Make Picture" and "Make all pictures" wrote and where, and a folder
// without pictures; and the title then naming no picture.
#include "tests/window/window_fixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include "app/window/file_list_box.h"
#include "app/window/status_line.h"
#include "tests/support/corpus.h"

namespace {

class WindowStatusTest : public WindowTest {
protected:
    QString Status() const { return Child<TStatusLine>("lbStatus")->text(); }
    QString Path(const fs::path& P) const { return QString::fromStdString(P.string()); }
};

TEST_F(WindowStatusTest, TheDecodersWarningsShowWhileTheirPictureIsShown)
{
    fs::path Pictures = Folder("pics");
    fs::copy_file(Corpus("jpeg/c420_ladybird_96x60_truncated.jpg"), Pictures / "a_cut.jpg");
    WriteBmp(Pictures / "b.bmp", 40, 30);
    StartIn(Pictures);
    FireDelay();
    EXPECT_EQ(Status(), "a_cut.jpg: Premature end of JPEG file; Corrupt JPEG data: premature end of data segment");
    auto* List = Child<TFileListBox>("FileBox");
    List->SetItemIndex(1);
    Form->FileBoxClick();
    EXPECT_EQ(Status(), "");
    List->SetItemIndex(0);
    Form->FileBoxClick();
    EXPECT_TRUE(Status().startsWith("a_cut.jpg: Premature end")) << Status().toStdString();
    // "Make Picture" writes it as far as it was read, and says so.
    Child<QPushButton>("bMake1")->click();
    EXPECT_EQ(Status(), "Written: " + Path(Pictures / "jpg" / "a_cut.jpg"));
    EXPECT_TRUE(Errors.isEmpty() && Reports.isEmpty());
}

TEST_F(WindowStatusTest, MakePictureSaysWhatWasWrittenOrLeft)
{
    fs::path Pictures = Folder("pics");
    WriteBmp(Pictures / "a.bmp", 40, 30);
    StartIn(Pictures);
    FireDelay();
    EXPECT_EQ(Status(), "");
    Child<QPushButton>("bMake1")->click();
    EXPECT_EQ(Status(), "Written: " + Path(Pictures / "jpg" / "a.jpg"));
    Child<QCheckBox>("cbSkipExisting")->setChecked(true);
    Child<QPushButton>("bMake1")->click();
    EXPECT_EQ(Status(), "Left as it was: " + Path(Pictures / "jpg" / "a.jpg"));
}

// A run that writes every picture shows no message: the status line tells
// how many were written where, and how many newer results were left.
TEST_F(WindowStatusTest, ARunSaysHowManyPicturesWereWrittenAndWhere)
{
    fs::path Pictures = Folder("pics");
    for (const char* Name : {"a.bmp", "b.bmp", "c.bmp"}) WriteBmp(Pictures / Name, 40, 30);
    StartIn(Pictures);
    FireDelay();
    auto* MakeAll = Child<QPushButton>("bMakeAll");
    MakeAll->click();
    EXPECT_EQ(Status(), "3 pictures written to " + Path(Pictures / "jpg") + ".");
    Child<QCheckBox>("cbSkipExisting")->setChecked(true);
    MakeAll->click();
    EXPECT_EQ(Status(), "No picture written, 3 left as they were (Skip existing).");
    EXPECT_TRUE(Errors.isEmpty() && Reports.isEmpty()) << (Errors + Reports).join("\n").toStdString();
}

// Twelve pictures without pixels to write (1x3 in a 1x1 box, not centred,
// side priority N): the message names the first ten.
TEST_F(WindowStatusTest, ALongListOfFailuresIsCutShort)
{
    fs::path Pictures = Folder("pics");
    for (int I = 10; I < 22; ++I) WriteBmp(Pictures / ("p" + std::to_string(I) + ".bmp"), 1, 3);
    StartIn(Pictures);
    Child<QSpinBox>("seX")->setValue(1);
    Child<QSpinBox>("seY")->setValue(1);
    FireDelay();
    Child<QCheckBox>("cbCenter")->click();
    Child<QPushButton>("bMakeAll")->click();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains("12 pictures could not be written:\np10.bmp: There is no picture to write\n"));
    EXPECT_TRUE(Errors[0].endsWith("p19.bmp: There is no picture to write\nand 2 more.")) << Errors[0].toStdString();
    EXPECT_EQ(Status(), "No picture written, 12 failed.");
}

TEST_F(WindowStatusTest, AFolderWithoutPicturesClearsTheTitlesFileName)
{
    fs::path Pictures = Folder("pics");
    fs::path Empty = Folder("empty");
    WriteBmp(Pictures / "a.bmp", 40, 30);
    StartIn(Pictures);
    FireDelay();
    EXPECT_TRUE(Title().endsWith("a.bmp 40x30")) << Title().toStdString();
    Form->SelectDirectory = [&](const std::string&) -> std::optional<std::string> { return Empty.string(); };
    Child<QPushButton>("bDIR")->click();
    EXPECT_EQ(Title(), "Kelvane");
    EXPECT_EQ(Status(), "No pictures in " + Path(Empty));
    // A delay that fires then names no picture either.
    Child<QSpinBox>("seX")->setValue(200);
    FireDelay();
    EXPECT_EQ(Title(), "Kelvane");
}

}  // namespace
