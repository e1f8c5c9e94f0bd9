// The main window: start-up, the folder chooser, the enabling rules, the
// default button, and the picture session with its one-second delay.
#include "tests/window/window_fixture.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "app/window/file_list_box.h"
#include "app/window/preview_image.h"
#include "app/window/radio_group.h"
#include "pixel/random.h"

namespace {

// Adds to WindowTest accessors that find the file list and the preview by object name.
class MainWindowTest : public WindowTest {
protected:
    TFileListBox* List() const { return Child<TFileListBox>("FileBox"); }
    TPreviewImage* Preview() const { return Child<TPreviewImage>("Image1"); }
    // Types Keys into a spin field as a user would, its old text selected.
    void TypeInto(QSpinBox* Spin, const QString& Keys)
    {
        // Focus and selection come first, so the keys replace the old value instead of being added
        // to it.
        Spin->setFocus();
        Spin->selectAll();
        QTest::keyClicks(Spin, Keys);
    }
};

TEST_F(MainWindowTest, StartsInAFolderWithoutPictures)
{
    StartIn(Folder("empty"));
    EXPECT_FALSE(Child<QPushButton>("bMake1")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("bMakeAll")->isEnabled());
    // -1 means that no row is selected in the empty list.
    EXPECT_EQ(List()->currentRow(), -1);
    EXPECT_EQ(Title(), "Kelvane");
    // Even after the delay, nothing is shown and the title stays plain.
    FireDelay();
    EXPECT_TRUE(Preview()->Shown().isNull());
    EXPECT_EQ(Title(), "Kelvane");
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(MainWindowTest, StartsInAFolderWithPicturesAndShowsTheFirstASecondLater)
{
    fs::path Pictures = Folder("pics");
    WriteBmp(Pictures / "b.bmp", 20, 10);
    WriteBmp(Pictures / "a.bmp", 64, 32);
    // A file that is not a picture, which the list must leave out: hence two entries.
    std::ofstream(Pictures / "notes.txt") << "not a picture";
    StartIn(Pictures);
    EXPECT_TRUE(Child<QPushButton>("bMake1")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>("bMakeAll")->isEnabled());
    ASSERT_EQ(List()->count(), 2);
    // a.bmp was written second yet is selected, so the list is ordered by name.
    EXPECT_EQ(List()->SelectedName(), "a.bmp");
    EXPECT_TRUE(Child<QTimer>("Timer1")->isActive());
    EXPECT_TRUE(Preview()->Shown().isNull());
    EXPECT_EQ(Title(), "Kelvane");
    FireDelay();
    EXPECT_EQ(Title(), QString::fromStdString((Pictures / "a.bmp").string()) + " 64x32");
    // The default box: 400 by 300 with the 400 by 200 result centred on black.
    EXPECT_EQ(Preview()->Shown().size(), QSize(400, 300));
    // 64x32 scaled into the 400 by 300 box gives 400x200. Centring leaves (300-200)/2 = 50 black
    // rows at the top, so row 49 is black and row 50 is picture.
    EXPECT_EQ(Preview()->Shown().pixelColor(0, 49), QColor(Qt::black));
    EXPECT_NE(Preview()->Shown().pixelColor(0, 50), QColor(Qt::black));
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(MainWindowTest, ChoosingFoldersWithAndWithoutPicturesAndCancelling)
{
    fs::path Pictures = Folder("pics"), Empty = Folder("empty");
    WriteBmp(Pictures / "a.bmp", 30, 20);
    StartIn(Folder("start"));
    WriteBmp(Root / "start" / "s.bmp", 10, 10);
    std::optional<std::string> Answer = Pictures.string();
    std::string AskedFrom;
    // SelectDirectory stands in for the folder dialog: it receives the current folder and returns
    // Answer, and an empty Answer means cancel.
    Form->SelectDirectory = [&](const std::string& Current) {
        AskedFrom = Current;
        return Answer;
    };
    auto* bDIR = Child<QPushButton>("bDIR");

    // A folder with pictures: its first file is selected and shown at once.
    bDIR->click();
    // The chooser opens at the folder the window started in.
    EXPECT_EQ(AskedFrom, (Root / "start").string());
    EXPECT_EQ(List()->Directory(), Pictures.string());
    EXPECT_EQ(List()->SelectedName(), "a.bmp");
    EXPECT_TRUE(Child<QPushButton>("bMake1")->isEnabled());
    EXPECT_FALSE(Preview()->Shown().isNull());
    EXPECT_TRUE(Title().endsWith("a.bmp 30x20"));

    // Cancelling keeps the list, the selection and the preview.
    QImage Before = Preview()->Shown();
    Answer.reset();
    bDIR->click();
    EXPECT_EQ(List()->Directory(), Pictures.string());
    EXPECT_EQ(List()->SelectedName(), "a.bmp");
    EXPECT_EQ(Preview()->Shown(), Before);

    // A folder that cannot be entered: an error, and nothing changes.
    Answer = (Root / "gone").string();
    bDIR->click();
    // Exactly one error is reported, for the missing folder.
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_EQ(List()->Directory(), Pictures.string());
    EXPECT_EQ(List()->SelectedName(), "a.bmp");
    EXPECT_TRUE(Child<QPushButton>("bMakeAll")->isEnabled());

    // A folder without pictures disables both buttons and empties the preview.
    Answer = Empty.string();
    bDIR->click();
    EXPECT_FALSE(Child<QPushButton>("bMake1")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("bMakeAll")->isEnabled());
    EXPECT_TRUE(Preview()->Shown().isNull());
    // An option change then shows nothing either.
    Child<QCheckBox>("cbGray")->click();
    EXPECT_TRUE(Preview()->Shown().isNull());
    // Neither the empty folder nor the option change adds an error beyond the missing folder's
    // one.
    EXPECT_EQ(Errors.size(), 1);
}

TEST_F(MainWindowTest, AtTheSmallestHeightTheListGivesWayNotTheToolPanel)
{
    StartIn(Folder("start"));
    // 645 by 160 is asked for, but the window may stay taller, hence the GE check below.
    Form->resize(645, 160);
    auto* Panel1 = Child<QFrame>("Panel1");
    EXPECT_GE(Form->height(), 160);
    // The tool panel keeps its preferred height, so the space is taken from the list.
    EXPECT_EQ(Panel1->height(), Panel1->sizeHint().height());
    EXPECT_GE(Child<QFrame>("Panel2")->height(), 46);
}

TEST_F(MainWindowTest, EnablingRules)
{
    StartIn(Folder("empty"));
    auto* cbJPG = Child<QCheckBox>("cbJPG");
    auto* seQuality = Child<QSpinBox>("seQuality");
    seQuality->setValue(75);
    cbJPG->click();
    // Unchecking JPG disables the quality field but keeps its value, and checking JPG again gives
    // the field back unchanged.
    EXPECT_FALSE(seQuality->isEnabled());
    EXPECT_EQ(seQuality->value(), 75);
    cbJPG->click();
    EXPECT_TRUE(seQuality->isEnabled());
    EXPECT_EQ(seQuality->value(), 75);

    auto* cbFit = Child<QCheckBox>("cbFit");
    auto* cbCenter = Child<QCheckBox>("cbCenter");
    auto* rgPrior = Child<TRadioGroup>("rgPrior");
    cbFit->click();
    EXPECT_FALSE(cbCenter->isEnabled());
    EXPECT_FALSE(rgPrior->isEnabled());
    // Fit disables Center and the priority group but leaves Center checked.
    EXPECT_TRUE(cbCenter->isChecked());
    cbFit->click();
    EXPECT_TRUE(cbCenter->isEnabled());
    EXPECT_TRUE(rgPrior->isEnabled());
    EXPECT_TRUE(cbCenter->isChecked());
}

TEST_F(MainWindowTest, EnterRunsMakePictureUnlessTheListIsEmpty)
{
    fs::path Pictures = Folder("pics");
    WriteBmp(Pictures / "a.bmp", 30, 20);
    StartIn(Pictures);
    FireDelay();
    Child<QCheckBox>("cbJPG")->click();
    auto* seX = Child<QSpinBox>("seX");
    seX->setFocus();
    // Enter in a spin field runs Make Picture. With JPG off, the result goes into a bmp subfolder.
    QTest::keyClick(seX, Qt::Key_Return);
    EXPECT_TRUE(fs::exists(Pictures / "bmp" / "a.bmp"));
    EXPECT_TRUE(Errors.isEmpty());

    fs::path Empty = Folder("empty");
    Form->SelectDirectory = [&](const std::string&) { return std::optional<std::string>(Empty.string()); };
    Child<QPushButton>("bDIR")->click();
    auto* cbGray = Child<QCheckBox>("cbGray");
    cbGray->setFocus();
    QTest::keyClick(cbGray, Qt::Key_Return);
    // With an empty list Enter writes nothing, not even the folder.
    EXPECT_FALSE(fs::exists(Empty / "bmp"));
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(MainWindowTest, ClickingTheSelectedFileLoadsItAgain)
{
    fs::path Pictures = Folder("pics");
    WriteBmp(Pictures / "a.bmp", 30, 20);
    StartIn(Pictures);
    FireDelay();
    EXPECT_TRUE(Title().endsWith(" 30x20"));
    // The file changes on disk while it is selected. Clicking its row again must read it anew,
    // which the new size in the title shows.
    WriteBmp(Pictures / "a.bmp", 31, 21);
    QRect Item = List()->visualItemRect(List()->item(0));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, Item.center());
    EXPECT_TRUE(Title().endsWith(" 31x21"));
}

// An option change renders the selected file's picture kept from the render
// before; "Make all pictures" reads every file it writes.
TEST_F(MainWindowTest, OptionChangesRenderTheKeptPictureAndARunReadsEveryFile)
{
    fs::path Pictures = Folder("pics");
    WriteBmp(Pictures / "a.bmp", 30, 20);
    StartIn(Pictures);
    FireDelay();
    EXPECT_TRUE(Form->LastSessionDecoded());
    auto* cbGray = Child<QCheckBox>("cbGray");
    cbGray->click();
    // An option change renders the kept picture, so nothing is decoded.
    EXPECT_FALSE(Form->LastSessionDecoded());
    EXPECT_TRUE(Title().endsWith(" 30x20"));
    Child<QPushButton>("bMakeAll")->click();
    EXPECT_TRUE(Form->LastSessionDecoded());
    cbGray->click();
    // After a run, the first option change decodes again and the next one reuses the kept picture.
    EXPECT_TRUE(Form->LastSessionDecoded());
    cbGray->click();
    EXPECT_FALSE(Form->LastSessionDecoded());
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(MainWindowTest, TileIsEnabledOnlyForASourceSmallerThanTheBoxBothWays)
{
    fs::path Pictures = Folder("pics");
    // The default box is 400 by 300. Only a.bmp is smaller both ways: b.bmp is as wide as the box
    // and c.bmp as tall.
    WriteBmp(Pictures / "a.bmp", 399, 299);
    WriteBmp(Pictures / "b.bmp", 400, 299);
    WriteBmp(Pictures / "c.bmp", 399, 300);
    StartIn(Pictures);
    auto* cbTile = Child<QCheckBox>("cbTile");
    EXPECT_TRUE(cbTile->isEnabled());
    FireDelay();
    EXPECT_TRUE(cbTile->isEnabled());
    EXPECT_EQ(cbTile->toolTip(), "");
    cbTile->click();
    // Rows 1 and 2 hold b.bmp and c.bmp.
    for (int Row : {1, 2}) {
        List()->setCurrentRow(Row);
        EXPECT_FALSE(cbTile->isEnabled()) << Row;
        // Still checked, and still tiling; the tooltip says so.
        EXPECT_TRUE(cbTile->isChecked());
        EXPECT_EQ(cbTile->toolTip(), "Tile is on and still applies: a picture as large as the box or larger\n"
                                     "fills the box with its top-left part.\n"
                                     "Tile can be changed while a picture smaller than the box is shown.");
    }
    List()->setCurrentRow(0);
    EXPECT_TRUE(cbTile->isEnabled());
    EXPECT_EQ(cbTile->toolTip(), "");
    cbTile->click();
    // Tile was turned off while a.bmp was shown, so b.bmp now gets the tooltip that Tile is off.
    List()->setCurrentRow(1);
    EXPECT_EQ(cbTile->toolTip(), "Tile is off.\nTile can be changed while a picture smaller than the box is shown.");
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(MainWindowTest, BoxFieldsTakeEffectOneSecondAfterTheFirstChange)
{
    fs::path Pictures = Folder("pics");
    WriteBmp(Pictures / "a.bmp", 40, 30);
    StartIn(Pictures);
    FireDelay();
    auto* seX = Child<QSpinBox>("seX");
    auto* Timer1 = Child<QTimer>("Timer1");
    // The first keystroke, 2, starts Timer1.
    TypeInto(seX, "2");
    ASSERT_TRUE(Timer1->isActive());
    QTest::qWait(300);
    int Left = Timer1->remainingTime();
    QTest::keyClicks(seX, "50");
    // 2, 5 and 0 typed in turn give 250, while the preview keeps its old width of 400 until the
    // timer fires.
    EXPECT_EQ(seX->value(), 250);
    EXPECT_EQ(Preview()->width(), 400);
    // Later keystrokes do not restart the second of the first one.
    EXPECT_LE(Timer1->remainingTime(), Left);
    // Lets the timer run out on its own, waiting up to 10 seconds.
    EXPECT_TRUE(QTest::qWaitFor([Timer1] { return !Timer1->isActive(); }, 10000));
    EXPECT_EQ(Preview()->width(), 250);
    EXPECT_EQ(Preview()->Shown().width(), 250);
    // A keystroke after that render starts a new second.
    QTest::keyClick(seX, Qt::Key_Backspace);
    EXPECT_TRUE(Timer1->isActive());
    FireDelay();
    // Backspace leaves 25.
    EXPECT_EQ(Preview()->width(), 25);
}

TEST_F(MainWindowTest, AnOptionChangedWithinTheDelayUsesTheOldBox)
{
    fs::path Pictures = Folder("pics");
    WriteBmp(Pictures / "a.bmp", 40, 30);
    StartIn(Pictures);
    FireDelay();
    Child<QSpinBox>("seY")->setValue(100);
    // seY has started the delay; the gray change inside it renders at once, still in the old 400
    // by 300 box.
    Child<QCheckBox>("cbGray")->click();
    EXPECT_EQ(Preview()->Shown().size(), QSize(400, 300));
    QColor Centre = Preview()->Shown().pixelColor(200, 150);
    // A gray picture has equal channels at the centre.
    EXPECT_EQ(Centre.red(), Centre.green());
    EXPECT_EQ(Centre.green(), Centre.blue());
    FireDelay();
    // Once the delay fires, the new height of 100 applies.
    EXPECT_EQ(Preview()->Shown().size(), QSize(400, 100));
}

TEST_F(MainWindowTest, SprayAndSliderRenderAtOnceForEveryChange)
{
    fs::path Pictures = Folder("pics");
    WriteBmp(Pictures / "a.bmp", 40, 30);
    StartIn(Pictures);
    FireDelay();
    auto* seSpray = Child<QSpinBox>("seSpray");
    uint32_t Before = RandSeed;
    TypeInto(seSpray, "2");
    uint32_t AfterTwo = RandSeed;
    // RandSeed moves with each spray change, which shows that a render happened then and there.
    EXPECT_NE(AfterTwo, Before);
    QTest::keyClicks(seSpray, "5");
    EXPECT_EQ(seSpray->value(), 25);
    EXPECT_NE(RandSeed, AfterTwo);
    // Spray changes start no timer.
    EXPECT_FALSE(Child<QTimer>("Timer1")->isActive());

    QImage Sharpened = Preview()->Shown();
    seSpray->setValue(0);
    Sharpened = Preview()->Shown();
    Child<QSlider>("TrackBar1")->setValue(-3);
    // Moving TrackBar1 to -3 must change the picture shown with spray at 0.
    EXPECT_NE(Preview()->Shown(), Sharpened);
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(MainWindowTest, AFileThatCannotBeLoadedIsReportedAndTheWindowGoesOn)
{
    fs::path Pictures = Folder("pics");
    WriteBmp(Pictures / "a.bmp", 40, 30);
    std::ofstream(Pictures / "b.bmp") << "this is no bitmap";
    StartIn(Pictures);
    FireDelay();
    QString Shown = Title();
    List()->setCurrentRow(1);
    // Selecting the damaged file reports one error, and the title keeps the last good picture.
    ASSERT_EQ(Errors.size(), 1);
    // The report names the file, then gives the error's own message.
    EXPECT_EQ(Errors[0], QString::fromStdString((Pictures / "b.bmp").string()) + ": Bitmap image is not valid");
    EXPECT_EQ(Title(), Shown);
    List()->setCurrentRow(0);
    // Going back to a good file adds no error.
    EXPECT_EQ(Errors.size(), 1);
}

// The preview still shows the picture before the failed one: "Make Picture"
// writes nothing under the failed file's name and says why, whether the
// file failed at its first load or later, after an option change.
TEST_F(MainWindowTest, AfterAFailedLoadMakePictureWritesNothingAndSaysWhy)
{
    fs::path Pictures = Folder("pics");
    WriteBmp(Pictures / "a.bmp", 40, 30);
    WriteBmp(Pictures / "b.bmp", 40, 30);
    StartIn(Pictures);
    FireDelay();
    auto* Make = Child<QPushButton>("bMake1");
    const QString B = QString::fromStdString((Pictures / "b.bmp").string());
    // The expected text when Make Picture refuses: the file, the reason, then the load error.
    const QString Refused = B + ": Nothing was written, as the picture could not be shown: Bitmap image is not valid";

    // b.bmp is damaged before it is ever shown, so its first load fails.
    std::ofstream(Pictures / "b.bmp", std::ios::trunc) << "this is no bitmap";
    List()->setCurrentRow(1);
    Make->click();
    EXPECT_EQ(Errors, QStringList({B + ": Bitmap image is not valid", Refused}));
    // Not even the jpg folder, where Make Picture writes by default, is created.
    EXPECT_FALSE(fs::exists(Pictures / "jpg"));

    // A good picture is written again once it is shown.
    List()->setCurrentRow(0);
    Make->click();
    EXPECT_TRUE(fs::exists(Pictures / "jpg" / "a.jpg"));
    EXPECT_EQ(Errors.size(), 2);

    // Shown once, then damaged: the option change that loads it again fails.
    WriteBmp(Pictures / "b.bmp", 40, 30);
    List()->setCurrentRow(1);
    Make->click();
    // b.jpg is removed, so the check below can tell whether anything was written again.
    ASSERT_TRUE(fs::exists(Pictures / "jpg" / "b.jpg"));
    fs::remove(Pictures / "jpg" / "b.jpg");
    std::ofstream(Pictures / "b.bmp", std::ios::trunc) << "this is no bitmap";
    // The option change reads b.bmp from disk again, and that read now fails.
    Child<QCheckBox>("cbGray")->click();
    Make->click();
    // From index 2 on, the same two texts appear as after the first failure.
    EXPECT_EQ(Errors.mid(2), QStringList({B + ": Bitmap image is not valid", Refused}));
    EXPECT_FALSE(fs::exists(Pictures / "jpg" / "b.jpg"));
}

}  // namespace
