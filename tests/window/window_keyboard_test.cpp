// The window from the keyboard: numbers typed into the spin fields, Enter,
// and a round of Tab through every control with the focus marked.
#include "tests/window/window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>

#include <set>

#include "app/window/file_list_box.h"
#include "app/window/focus_mark.h"
#include "tests/support/file_bytes.h"

namespace {

class WindowKeyboardTest : public WindowTest {
protected:
    void StartActive(const fs::path& Start)
    {
        StartIn(Start);
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    // Types Text into Spin as a user would, its old text selected.
    void Type(QSpinBox* Spin, const QString& Text)
    {
        Spin->setFocus();
        Spin->selectAll();
        QTest::keyClicks(Spin, Text);
    }
    // The name a control is known by: its object name, else its caption.
    static QString Known(const QWidget* Widget)
    {
        if (!Widget)
            return "(none)";
        if (!Widget->objectName().isEmpty())
            return Widget->objectName();
        auto* Button = qobject_cast<const QAbstractButton*>(Widget);
        return Button ? Button->text() : Widget->metaObject()->className();
    }
};

TEST_F(WindowKeyboardTest, ANumberBeyondTheRangeIsTakenToItsNearestEndOnLeaving)
{
    StartActive(Folder("empty"));
    // With nothing to make, the focus starts at "Directory".
    EXPECT_EQ(Known(QApplication::focusWidget()), "bDIR");
    struct TCase {
        const char* Field;
        const char* Typed;
        int Left;
    };
    for (const TCase& C :
         {TCase{"seX", "5000", 4096}, TCase{"seX", "0", 1}, TCase{"seY", "123456789012345678901", 4096},
          TCase{"seQuality", "150", 100}, TCase{"seSpray", "100", 99}, TCase{"seX", "250", 250}}) {
        auto* Spin = Child<QSpinBox>(C.Field);
        Type(Spin, C.Typed);
        // Kept as typed while the field has the focus.
        EXPECT_EQ(Spin->text(), C.Typed) << C.Field;
        QTest::keyClick(Spin, Qt::Key_Tab);
        EXPECT_FALSE(Spin->hasFocus()) << C.Field;
        EXPECT_EQ(Spin->value(), C.Left) << C.Field << " " << C.Typed;
        EXPECT_EQ(Spin->text(), QString::number(C.Left)) << C.Field;
    }
}

TEST_F(WindowKeyboardTest, EnterInAFieldTakesTheNearestValueThenMakesThePicture)
{
    fs::path Pictures = Folder("pics");
    WriteBmp(Pictures / "a.bmp", 40, 30);
    StartActive(Pictures);
    FireDelay();
    auto* seQuality = Child<QSpinBox>("seQuality");
    Type(seQuality, "150");
    QTest::keyClick(seQuality, Qt::Key_Return);
    EXPECT_EQ(seQuality->value(), 100);
    ASSERT_TRUE(fs::exists(Pictures / "jpg" / "a.jpg"));
    std::vector<uint8_t> Typed = ReadBytes(Pictures / "jpg" / "a.jpg");
    // The file is the one quality 100 writes.
    seQuality->setValue(90);
    seQuality->setValue(100);
    Child<QPushButton>("bMake1")->click();
    EXPECT_EQ(ReadBytes(Pictures / "jpg" / "a.jpg"), Typed);
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(WindowKeyboardTest, TabGoesRoundEveryControlInOrderAndMarksTheFocus)
{
    fs::path Pictures = Folder("pics");
    // Smaller than the box, so that "Tile" is enabled too.
    WriteBmp(Pictures / "a.bmp", 40, 30);
    StartActive(Pictures);
    FireDelay();
    auto* FileBox = Child<TFileListBox>("FileBox");
    auto* ScrollBox1 = Child<QScrollArea>("ScrollBox1");
    auto* ListMark = FileBox->findChild<TFocusMark*>();
    auto* PreviewMark = ScrollBox1->findChild<TFocusMark*>();
    ASSERT_TRUE(ListMark && PreviewMark);
    // The focus starts at "Make Picture".
    EXPECT_EQ(Known(QApplication::focusWidget()), "bMake1");

    FileBox->setFocus();
    ASSERT_TRUE(FileBox->hasFocus());
    QStringList Round;
    for (int I = 0; I < 40; ++I) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* Focus = QApplication::focusWidget();
        EXPECT_EQ(ListMark->isVisible(), Focus == FileBox) << Known(Focus).toStdString();
        EXPECT_EQ(PreviewMark->isVisible(), Focus == ScrollBox1) << Known(Focus).toStdString();
        if (Focus == FileBox)
            break;
        Round << Known(Focus);
    }
    // From the list through the photo options to the preview, then the tool
    // panel column by column; a
    // group of radio buttons is one stop at its chosen button.
    EXPECT_EQ(Round, QStringList({"cbAutoOrient", "cbToSrgb", "cbShrinkOnly", "cbFastLoad", "cbSkipExisting",
                                  "cbMetadata", "edOutputDir", "sbOutputDir", "ScrollBox1", "sbAbout", "bMake1", "bMakeAll",
                                  "bDIR", "seX", "seY", "cbCenter", "cbFit", "cbFilter", "N", "cbJPG", "cbFormat",
                                  "TrackBar1", "seSpray", "seQuality", "cbFlip", "cbFlop", "cbTile", "cbGray", "rb0",
                                  "cbLargeJpeg", "btBackground"}));

    // Nothing that takes the focus is left out.
    std::set<QString> Reached(Round.begin(), Round.end());
    Reached.insert("FileBox");
    for (QWidget* Control : Form->findChildren<QWidget*>()) {
        if (!(Control->focusPolicy() & Qt::TabFocus) || !Control->isVisible() || !Control->isEnabled() ||
            Control->focusProxy())
            continue;
        auto* Radio = qobject_cast<QRadioButton*>(Control);
        if (Radio && !Radio->isChecked())
            continue;
        EXPECT_TRUE(Reached.count(Known(Control))) << Known(Control).toStdString();
    }
}

}  // namespace
