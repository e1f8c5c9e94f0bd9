// "Make Picture" and "Make all pictures" seen from the window: the output
// files, the percentages in the title, Escape, and the cursor.
#include "tests/window/window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <map>

#include "app/window/file_list_box.h"
#include "app/window/radio_group.h"
#include "pixel/random.h"
#include "tests/support/corpus.h"
#include "tests/support/file_bytes.h"

namespace {

class WindowBatchTest : public WindowTest {
protected:
    // The percentages the title showed while the run went on.
    QStringList RunAll()
    {
        QStringList Percentages;
        QObject::connect(Form.get(), &QWidget::windowTitleChanged, Form.get(), [&](const QString& Title) {
            qsizetype Open = Title.lastIndexOf("  (");
            if (Open >= 0 && Title.endsWith("%)")) Percentages << Title.mid(Open + 3, Title.size() - Open - 5);
        });
        Child<QPushButton>("bMakeAll")->click();
        QObject::disconnect(Form.get(), &QWidget::windowTitleChanged, Form.get(), nullptr);
        return Percentages;
    }
};

TEST_F(WindowBatchTest, WritesEveryPictureAndShowsThePercentages)
{
    fs::path Pictures = Folder("pics");
    for (const char* Name : {"a.bmp", "b.bmp", "c.bmp"}) WriteBmp(Pictures / Name, 40, 30);
    StartIn(Pictures);
    Child<QCheckBox>("cbJPG")->click();
    EXPECT_EQ(RunAll(), QStringList({"33", "67", "100"}));
    for (const char* Name : {"a.bmp", "b.bmp", "c.bmp"}) EXPECT_TRUE(fs::exists(Pictures / "bmp" / Name)) << Name;
    EXPECT_TRUE(Title().endsWith("c.bmp 40x30  (100%)"));
    EXPECT_EQ(Child<TFileListBox>("FileBox")->SelectedName(), "c.bmp");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Errors.isEmpty());
}

// Escape, or closing the window, during the first picture: no picture is
// started after it, and the run stops once the pictures in progress - the
// first one and, with several at once, up to as many as run at once - are
// written whole; nothing else is left in the output folder.
TEST_F(WindowBatchTest, EscapeOrClosingStopsAfterThePicturesInProgress)
{
    const std::vector<std::string> Names = {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"};
    for (const bool Close : {false, true})
        for (const int Jobs : {1, 2}) {
            SCOPED_TRACE((Close ? "closing, " : "Escape, ") + std::to_string(Jobs) + " at once");
            fs::path Pictures = Folder("pics" + std::to_string(Close) + std::to_string(Jobs));
            for (const std::string& Name : Names) WriteBmp(Pictures / Name, 40, 30);
            // Each start opens its own folder, not the one the window before stored.
            StopWindow();
            fs::remove_all(SettingsFile);
            StartIn(Pictures);
            Form->RunJobs = Jobs;
            Child<QCheckBox>("cbJPG")->setChecked(false);
            Reports.clear();
            if (Close) {
                QMetaObject::invokeMethod(Form.get(), &QWidget::close, Qt::QueuedConnection);
            } else {
                // The key reaches the window while the first picture is made.
                QCoreApplication::postEvent(Form.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                QCoreApplication::postEvent(Form.get(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
            }
            const QStringList Percentages = RunAll();
            const int Written = int(Percentages.size());
            ASSERT_GE(Written, 1);
            ASSERT_LE(Written, Jobs);
            EXPECT_EQ(Percentages, QStringList({"20", "40"}).mid(0, Written));
            std::vector<std::string> Left;
            for (const auto& Entry : fs::directory_iterator(Pictures / "bmp"))
                Left.push_back(Entry.path().filename().string());
            std::sort(Left.begin(), Left.end());
            EXPECT_EQ(Left, std::vector<std::string>(Names.begin(), Names.begin() + Written));
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
            if (Close) {
                // No report of the run once the window is gone.
                EXPECT_FALSE(Form->isVisible());
                EXPECT_TRUE(Reports.isEmpty()) << Reports.join("\n").toStdString();
                continue;
            }
            const QString Last = QString::fromStdString(Names[size_t(Written) - 1]);
            EXPECT_EQ(Reports, QStringList({"\"Make all pictures\" was stopped after " + Last + " (picture " +
                                            QString::number(Written) + " of 5).\n" + QString::number(Written) +
                                            (Written == 1 ? " picture was" : " pictures were") + " written into " +
                                            QString::fromStdString((Pictures / "bmp").string()) + ".\nThe " +
                                            QString::number(5 - Written) + " pictures after it were not processed."}));
            // The next run starts afresh, and gives the stopped run's pictures the same bytes.
            std::map<std::string, std::vector<uint8_t>> Stopped;
            for (const std::string& Name : Left) Stopped[Name] = ReadBytes(Pictures / "bmp" / Name);
            EXPECT_EQ(RunAll(), QStringList({"20", "40", "60", "80", "100"}));
            for (const auto& [Name, Bytes] : Stopped) EXPECT_TRUE(ReadBytes(Pictures / "bmp" / Name) == Bytes) << Name;
        }
}

TEST_F(WindowBatchTest, AnErrorEndsTheRunAndTheCursorComesBack)
{
    fs::path Pictures = Folder("pics");
    WriteBmp(Pictures / "a.bmp", 40, 30);
    std::ofstream(Pictures / "b.bmp") << "no bitmap";
    WriteBmp(Pictures / "c.bmp", 40, 30);
    StartIn(Pictures);
    // c.bmp is rendered beside b.bmp, and not written.
    Form->RunJobs = 3;
    Child<QCheckBox>("cbJPG")->click();
    EXPECT_EQ(RunAll(), QStringList({"33"}));
    ASSERT_EQ(Errors.size(), 1);
    // The file that stopped the run with its error, how many pictures were
    // written, where, and what was left.
    EXPECT_EQ(Errors[0], QString::fromStdString((Pictures / "b.bmp").string()) +
                             ": Stream read error\n\n\"Make all pictures\" stopped at b.bmp (picture 2 of 3).\n"
                             "1 picture was written into " +
                             QString::fromStdString((Pictures / "bmp").string()) +
                             ".\nThe picture after it was not processed.");
    EXPECT_TRUE(Title().endsWith("a.bmp 40x30  (33%)"));
    EXPECT_FALSE(fs::exists(Pictures / "bmp" / "c.bmp"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// While a run goes on, the options, the buttons and the list are disabled
// and a click on the list is dropped; after it each control is back to its
// own state and the focus where it was.
TEST_F(WindowBatchTest, TheOptionsAndTheListAreBlockedWhileARunGoesOn)
{
    fs::path Pictures = Folder("pics");
    for (const char* Name : {"a.bmp", "b.bmp", "c.bmp"}) WriteBmp(Pictures / Name, 40, 30);
    StartIn(Pictures);
    Child<QCheckBox>("cbJPG")->click();
    Child<QTimer>("Timer1")->stop();
    auto* List = Child<TFileListBox>("FileBox");
    List->setFocus();
    const std::vector<QWidget*> Blocked = {List,
                                           Child<QSpinBox>("seX"),
                                           Child<QCheckBox>("cbFlip"),
                                           Child<QSlider>("TrackBar1"),
                                           Child<QCheckBox>("cbAutoOrient"),
                                           Child<QLineEdit>("edOutputDir"),
                                           Child<QPushButton>("bMake1"),
                                           Child<QPushButton>("bMakeAll"),
                                           Child<QPushButton>("bDIR")};
    auto* Quality = Child<QSpinBox>("seQuality");
    ASSERT_FALSE(Quality->isEnabled());
    int Sessions = 0;
    int EnabledDuringRun = 0;
    QObject::connect(Form.get(), &QWidget::windowTitleChanged, Form.get(), [&] {
        ++Sessions;
        for (QWidget* Widget : Blocked) EnabledDuringRun += Widget->isEnabled();
    });
    // A click on the last file arrives during the run: it is dropped.
    QPoint Last = List->visualItemRect(List->item(2)).center();
    QCoreApplication::postEvent(List->viewport(), new QMouseEvent(QEvent::MouseButtonPress, Last, List->viewport()->mapToGlobal(Last),
                                                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(List->viewport(), new QMouseEvent(QEvent::MouseButtonRelease, Last, List->viewport()->mapToGlobal(Last),
                                                                  Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    Child<QPushButton>("bMakeAll")->click();
    // Three sessions and three percentages, nothing more.
    EXPECT_EQ(Sessions, 6);
    EXPECT_EQ(EnabledDuringRun, 0);
    EXPECT_TRUE(Title().endsWith("c.bmp 40x30  (100%)"));
    for (QWidget* Widget : Blocked) EXPECT_TRUE(Widget->isEnabled()) << Widget->objectName().toStdString();
    // Quality stays disabled: BMP files have none.
    EXPECT_FALSE(Quality->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), List);
}

}  // namespace

namespace {

// The window's run on one picture at a time and on three at once, and
// kelvane-batch with the window's settings, write the same bytes, Spray
// included; the window's generator ends where a run of one picture after
// the other leaves it.
TEST_F(WindowBatchTest, KelvaneBatchWithTheWindowsSettingsWritesTheSameFiles)
{
    fs::path Pictures = Folder("pics");
    for (const char* Name : {"jpeg/c420_ladybird_99x75.jpg", "jpeg/gray_dune_96x60.jpg",
                             "pcx/p16_netpbm_ladybird_100x60.pcx", "bmp/photo/ladybird_99x75_8bit_netpbm.bmp"})
        fs::copy_file(Corpus(Name), Pictures / fs::path(Name).filename());
    StartIn(Pictures);
    Child<QSpinBox>("seX")->setValue(160);
    Child<QSpinBox>("seY")->setValue(90);
    Child<QSpinBox>("seQuality")->setValue(75);
    Child<QSlider>("TrackBar1")->setValue(-2);
    Child<QCheckBox>("cbFlop")->click();
    Child<TRadioGroup>("rgPrior")->SetItemIndex(1);
    Child<QSpinBox>("seSpray")->setValue(3);
    FireDelay();
    uint32_t SeedAfter[2] = {};
    for (const int Jobs : {1, 3}) {
        // kelvane-batch starts the random generator afresh.
        RandSeed = 0;
        Form->RunJobs = Jobs;
        Child<QPushButton>("bMakeAll")->click();
        ASSERT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
        SeedAfter[Jobs > 1] = RandSeed;
        fs::rename(Pictures / "jpg", Root / ("window" + std::to_string(Jobs)));
    }
    EXPECT_EQ(SeedAfter[0], SeedAfter[1]);
    EXPECT_NE(SeedAfter[0], 0u);
    StopWindow();

    std::string Command = "XDG_CONFIG_HOME='" + (Root / "config").string() + "' '" KELVANE_BATCH_PROGRAM
                          "' --window-settings --spray 3 '" + Pictures.string() + "' > /dev/null";
    ASSERT_EQ(std::system(Command.c_str()), 0);
    int Compared = 0;
    for (const auto& Entry : fs::directory_iterator(Root / "window1")) {
        const fs::path Name = Entry.path().filename();
        for (const fs::path& Other : {Root / "window3" / Name, Pictures / "jpg" / Name}) {
            ASSERT_TRUE(fs::exists(Other)) << Other;
            EXPECT_EQ(ReadBytes(Entry.path()), ReadBytes(Other)) << Other;
        }
        ++Compared;
    }
    EXPECT_EQ(Compared, 4);
}

// With "Skip existing", a picture whose result is newer is neither rendered
// nor drawn for: the pictures after it get the bytes kelvane-batch gives
// them, Spray included.
TEST_F(WindowBatchTest, SkipExistingLeavesPicturesAsKelvaneBatchDoes)
{
    fs::path Pictures = Folder("pics");
    for (const char* Name : {"jpeg/c420_ladybird_99x75.jpg", "jpeg/gray_dune_96x60.jpg", "bmp/photo/ladybird_99x75_8bit_netpbm.bmp"})
        fs::copy_file(Corpus(Name), Pictures / fs::path(Name).filename());
    fs::create_directory(Pictures / "jpg");
    std::ofstream(Pictures / "jpg" / "c420_ladybird_99x75.jpg") << "newer than its picture";
    fs::last_write_time(Pictures / "jpg" / "c420_ladybird_99x75.jpg",
                        fs::last_write_time(Pictures / "c420_ladybird_99x75.jpg") + std::chrono::seconds(10));
    StartIn(Pictures);
    Child<QSpinBox>("seSpray")->setValue(3);
    Child<QCheckBox>("cbSkipExisting")->setChecked(true);
    FireDelay();
    RandSeed = 0;
    Form->RunJobs = 2;
    Child<QPushButton>("bMakeAll")->click();
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
    fs::create_directory(Root / "window");
    for (const char* Name : {"gray_dune_96x60.jpg", "ladybird_99x75_8bit_netpbm.jpg"})
        fs::rename(Pictures / "jpg" / Name, Root / "window" / Name);
    StopWindow();

    const std::string Command = "XDG_CONFIG_HOME='" + (Root / "config").string() + "' '" KELVANE_BATCH_PROGRAM
                                "' --window-settings --spray 3 '" + Pictures.string() + "' > /dev/null";
    ASSERT_EQ(std::system(Command.c_str()), 0);
    for (const char* Name : {"gray_dune_96x60.jpg", "ladybird_99x75_8bit_netpbm.jpg"})
        EXPECT_EQ(ReadBytes(Root / "window" / Name), ReadBytes(Pictures / "jpg" / Name)) << Name;
    EXPECT_EQ(fs::file_size(Pictures / "jpg" / "c420_ladybird_99x75.jpg"), 22u);
}

// Two pictures alike but for their extension share a result: the run's
// report says which one's result stays.
TEST_F(WindowBatchTest, PicturesSharingAResultAreNamed)
{
    fs::path Pictures = Folder("pics");
    fs::copy_file(Corpus("bmp/photo/ladybird_99x75_8bit_netpbm.bmp"), Pictures / "a.bmp");
    fs::copy_file(Corpus("pcx/p16_netpbm_ladybird_100x60.pcx"), Pictures / "a.pcx");
    StartIn(Pictures);
    FireDelay();
    Child<QPushButton>("bMakeAll")->click();
    ASSERT_EQ(Reports.size(), 1) << Reports.join("\n").toStdString();
    const QString Line = QString::fromStdString("a.pcx: writes \"" + (Pictures / "jpg" / "a.jpg").string() +
                                                "\" after a.bmp, whose result it replaces");
    EXPECT_TRUE(Reports.front().contains(Line)) << Reports.front().toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
}

// A damaged JPEG file is shown and written as far as it could be read, with
// no message box of its own; the run's summary then names it with libjpeg's
// warnings.
TEST_F(WindowBatchTest, TheSummaryNamesDamagedPictures)
{
    fs::path Pictures = Folder("pics");
    fs::copy_file(Corpus("jpeg/c420_ladybird_96x60_truncated.jpg"), Pictures / "a_cut.jpg");
    WriteBmp(Pictures / "b.bmp", 40, 30);
    StartIn(Pictures);
    FireDelay();
    EXPECT_TRUE(Title().endsWith("a_cut.jpg 96x60")) << Title().toStdString();
    Child<QCheckBox>("cbJPG")->click();
    EXPECT_TRUE(Errors.isEmpty() && Reports.isEmpty());
    EXPECT_EQ(RunAll(), QStringList({"50", "100"}));
    EXPECT_TRUE(fs::exists(Pictures / "bmp" / "a_cut.bmp"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
    const QString Written = QString::fromStdString((Pictures / "bmp").string());
    EXPECT_EQ(Reports, QStringList({"2 pictures were written into " + Written +
                                    ".\n\nWarnings about 1 picture:\n"
                                    "a_cut.jpg: Premature end of JPEG file\n"
                                    "a_cut.jpg: Corrupt JPEG data: premature end of data segment"}));
}

// A 1x3 picture in a 1x1 box, not centred, side priority N, has no pixels to
// write: the run goes on to the next picture and its summary names it, for
// either writer.
TEST_F(WindowBatchTest, APictureWithoutPixelsIsNamedAndTheRunGoesOn)
{
    fs::path Pictures = Folder("pics");
    WriteBmp(Pictures / "a.bmp", 1, 3);
    WriteBmp(Pictures / "b.bmp", 4, 4);
    StartIn(Pictures);
    Child<QSpinBox>("seX")->setValue(1);
    Child<QSpinBox>("seY")->setValue(1);
    FireDelay();
    Child<QCheckBox>("cbCenter")->click();
    ASSERT_FALSE(Child<QCheckBox>("cbCenter")->isChecked());
    ASSERT_EQ(Child<TRadioGroup>("rgPrior")->ItemIndex(), 0);
    for (const char* Sub : {"jpg", "bmp"}) {
        Errors.clear();
        EXPECT_EQ(RunAll(), QStringList({"50", "100"})) << Sub;
        const fs::path Out = Pictures / Sub;
        EXPECT_FALSE(fs::exists(Out / (std::string("a.") + Sub))) << Sub;
        EXPECT_TRUE(fs::exists(Out / (std::string("b.") + Sub))) << Sub;
        EXPECT_EQ(Errors, QStringList({"1 picture was written into " + QString::fromStdString(Out.string()) +
                                       ".\n\n1 picture could not be written:\na.bmp: There is no picture to write"}))
            << Sub;
        Child<QCheckBox>("cbJPG")->click();
    }
}

// The list's folder as its own "jpg" subfolder (a link to itself, as a
// folder named jpg opened as the list's folder may be): "Make Picture" and
// "Make all pictures" write no result over a picture of the list, the shown
// one or another, and name both files; the other pictures are written.
TEST_F(WindowBatchTest, NoPictureOfTheListIsWrittenOver)
{
    fs::path Pictures = Folder("pics");
    fs::copy_file(Corpus("jpeg/c420_ladybird_96x60.jpg"), Pictures / "a.jpg");
    WriteBmp(Pictures / "b.bmp", 40, 30);
    fs::copy_file(Corpus("jpeg/c444_garden_96x60.jpg"), Pictures / "b.jpg");
    WriteBmp(Pictures / "c.bmp", 30, 20);
    fs::create_directory_symlink(".", Pictures / "jpg");
    std::map<std::string, std::vector<uint8_t>> Originals;
    for (const char* Name : {"a.jpg", "b.bmp", "b.jpg", "c.bmp"}) Originals[Name] = ReadBytes(Pictures / Name);
    const auto Refusal = [&](const std::string& Source) {
        return "Not written: its result \"" + (Pictures / "jpg" / Source).string() +
               "\" is the same file as the source picture \"" + (Pictures / Source).string() +
               "\", which is kept as it is";
    };
    StartIn(Pictures);
    FireDelay();
    ASSERT_TRUE(Child<QCheckBox>("cbJPG")->isChecked());
    auto* FileBox = Child<TFileListBox>("FileBox");
    for (const auto& [Index, Source] : {std::pair{0, "a.jpg"}, std::pair{1, "b.jpg"}}) {
        FileBox->SetItemIndex(Index);
        Form->FileBoxClick();
        Errors.clear();
        Child<QPushButton>("bMake1")->click();
        EXPECT_EQ(Errors, QStringList({QString::fromStdString(FileBox->FileName() + ": " + Refusal(Source))}));
    }
    Errors.clear();
    RunAll();
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(QString::fromStdString("3 pictures could not be written:\na.jpg: " +
                                                          Refusal("a.jpg") + "\nb.bmp: " + Refusal("b.jpg") +
                                                          "\nb.jpg: " + Refusal("b.jpg"))))
        << Errors[0].toStdString();
    for (const auto& [Name, Bytes] : Originals) EXPECT_TRUE(ReadBytes(Pictures / Name) == Bytes) << Name;
    EXPECT_TRUE(fs::exists(Pictures / "c.jpg"));
}

}  // namespace
