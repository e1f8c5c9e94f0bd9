// The settings the window keeps between runs: what start-up takes from the
// store and what closing the window writes back.
#include "tests/window/window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "app/options.h"
#include "app/settings/settings_key.h"
#include "app/window/colour_button.h"
#include "app/window/file_list_box.h"
#include "app/window/preview_image.h"
#include "app/window/colour_button.h"
#include "app/window/radio_group.h"
#include "pictures/picture_formats.h"

namespace {

// Fixture that writes the settings file before the window starts and reads back what the window
// stored after it closed.
class WindowSettingsTest : public WindowTest {
protected:
    // Replaces the whole settings file with Text, making its folders first; binary mode keeps the
    // newlines exactly as written.
    void Store(const std::string& Text)
    {
        fs::create_directories(SettingsFile.parent_path());
        std::ofstream(SettingsFile, std::ios::binary) << Text;
    }
    // Every value as a first run would save it, with the given lines in
    // place of their defaults.
    std::string Values(std::map<std::string, std::string> Changes) const
    {
        // Values that ScaleOptionTable does not cover; every other listed name takes its default
        // from the option whose StoredKey it is.
        std::map<std::string, std::string> Stored{{"X", "dword 30"},  {"Y", "dword 40"},  {"H", "dword 500"},
                                                  {"W", "dword 700"}, {"F", "dword 150"}, {"Dir", "sz \"\""},
                                                  {"OutputDir", "sz \"\""}, {"SkipExisting", "dword 0"},
                                                  {"Maximized", "dword 0"}};
        for (const TScaleOption& Option : ScaleOptionTable())
            if (Option.StoredKey)
                Stored[Option.StoredKey] = "dword " + std::to_string(Option.Default());
        std::string Text;
        // The order of these names matters: the tests where one bad value ends the loading rely on
        // which lines come before it. Each name must be in Stored, or at() throws.
        for (const std::string Name : {"X", "Y", "H", "W", "F", "J", "Jq", "Pc", "Pf", "Flip", "Flop", "Gray", "Sp",
                                       "Sh", "Filter", "Dir", "IW", "IH", "LargeJpeg", "OutputFormat",
                                       "Background", "AutoOrient", "Metadata", "ToSrgb", "ShrinkOnly",
                                       "OutputDir", "SkipExisting", "FastLoad", "Maximized"}) {
            // A change whose name is not in this list never reaches the text.
            auto Change = Changes.find(Name);
            Text += Name + " = " + (Change == Changes.end() ? Stored.at(Name) : Change->second) + "\n";
        }
        return Text;
    }
    TSettingsKey Saved() const
    {
        // Read only after StopWindow, since the tests expect the window to write the file when it
        // closes.
        auto Key = TSettingsKey::OpenExisting(SettingsFile);
        EXPECT_TRUE(Key);
        return std::move(*Key);
    }
    bool Checked(const char* Name) const { return Child<QCheckBox>(Name)->isChecked(); }
    int Value(const char* Name) const { return Child<QSpinBox>(Name)->value(); }
    // The value the window's control for Option shows: a check box's 1 or
    // 0, a field's or the slider's number, a radio group's item, or the
    // value of the radio button checked; none for an option of
    // kelvane-batch's alone.
    std::optional<int> Shown(const TScaleOption& Option) const
    {
        // Options whose values each have their own radio button are checked first: the value is
        // the one whose button is checked, such as rb0 for the turn.
        for (const TOptionChoice& Choice : Option.Choices)
            if (Choice.Control && Child<QRadioButton>(Choice.Control)->isChecked())
                return Choice.Value;
        // Returning nothing makes the first-run test skip the option.
        if (!Option.Control)
            return std::nullopt;
        QWidget* Control = Child<QWidget>(Option.Control);
        // A check box's state converts to 1 or 0.
        if (auto* Box = qobject_cast<QCheckBox*>(Control))
            return Box->isChecked();
        if (auto* Spin = qobject_cast<QSpinBox*>(Control))
            return Spin->value();
        if (auto* Slider = qobject_cast<QSlider*>(Control))
            return Slider->value();
        if (auto* Combo = qobject_cast<QComboBox*>(Control))
            return Combo->currentIndex();
        if (auto* Colour = qobject_cast<TColourButton*>(Control))
            return Colour->Value();
        // Any control left over is taken to be a radio group.
        return qobject_cast<TRadioGroup*>(Control)->ItemIndex();
    }
    // Default-built options, the values a first run is expected to show.
    const TScaleOptions FirstRun;
};

TEST_F(WindowSettingsTest, FirstRunShowsTheDefaultsAndClosingStoresThem)
{
    StartIn(Folder("start"));
    for (const TScaleOption& Option : ScaleOptionTable()) {
        // Only options that have a control are compared here; the stored file is checked for every
        // keyed option below.
        if (const std::optional<int> Value = Shown(Option)) {
            EXPECT_EQ(*Value, Option.Default()) << Option.Name;
        }
    }
    // 536 wide unless the controls need more with the desktop's font.
    int Width = std::max(536, Form->minimumWidth() + Form->frameGeometry().width() - Form->width());
    EXPECT_EQ(Form->frameGeometry().size(), QSize(Width, 452));
    StopWindow();

    // Closing wrote the frame size, the start folder as Dir and every keyed option at its default.
    TSettingsKey Key = Saved();
    EXPECT_EQ(Key.ReadInteger("W"), Width);
    EXPECT_EQ(Key.ReadInteger("H"), 452);
    EXPECT_EQ(Key.ReadString("Dir"), (Root / "start").string());
    for (const TScaleOption& Option : ScaleOptionTable()) {
        if (Option.StoredKey) {
            EXPECT_EQ(Key.ReadInteger(Option.StoredKey), Option.Default()) << Option.Name;
        }
    }
}

TEST_F(WindowSettingsTest, AQualityStoredAsAStringEndsTheLoadingThere)
{
    // J is read before Jq, so "no JPEG" is applied; Jq given as a string stops the loading, so Pc
    // and Gray keep their defaults even though the file says 0 and 1.
    Store(Values({{"J", "dword 0"}, {"Jq", "sz \"75\""}, {"Pc", "dword 0"}, {"Gray", "dword 1"}}));
    StartIn(Folder("start"));
    // X, Y, W and H come before J in the file, so the place and size are applied.
    EXPECT_EQ(Form->pos(), QPoint(30, 40));
    EXPECT_EQ(Form->frameGeometry().size(), QSize(700, 500));
    EXPECT_FALSE(Checked("cbJPG"));
    EXPECT_EQ(Value("seQuality"), FirstRun.Quality);
    EXPECT_EQ(Checked("cbCenter"), FirstRun.Center);
    EXPECT_EQ(Checked("cbGray"), FirstRun.Gray);
}

TEST_F(WindowSettingsTest, ARemovedFolderEndsTheLoadingThere)
{
    fs::path Start = Folder("start");
    WriteBmp(Start / "a.bmp", 10, 10);
    // Filter comes before Dir and is applied; the missing folder stops the loading, so IW and IH
    // are not applied, and the list shows the current folder instead.
    Store(Values({{"Filter", "dword 0"}, {"Dir", "sz \"" + (Root / "removed").string() + "\""},
                  {"IW", "dword 200"}, {"IH", "dword 100"}}));
    StartIn(Start);
    EXPECT_FALSE(Checked("cbFilter"));
    EXPECT_EQ(Child<TFileListBox>("FileBox")->Directory(), Start.string());
    EXPECT_EQ(Child<TFileListBox>("FileBox")->SelectedName(), "a.bmp");
    EXPECT_EQ(Value("seX"), FirstRun.BoxWidth);
    EXPECT_EQ(Value("seY"), FirstRun.BoxHeight);
}

TEST_F(WindowSettingsTest, AStoredFolderIsListedAndItsFirstFileSelected)
{
    fs::path Pictures = Folder("pics");
    WriteBmp(Pictures / "a.bmp", 10, 10);
    // expand_sz is read like sz here; because the folder exists, loading goes on and IW 200 is
    // applied.
    Store(Values({{"Dir", "expand_sz \"" + Pictures.string() + "\""}, {"IW", "dword 200"}}));
    StartIn(Folder("start"));
    EXPECT_EQ(Child<TFileListBox>("FileBox")->Directory(), Pictures.string());
    EXPECT_EQ(Child<TFileListBox>("FileBox")->SelectedName(), "a.bmp");
    EXPECT_EQ(Value("seX"), 200);
    FireDelay();
    // The preview takes the box width only once the delayed render has run.
    EXPECT_EQ(Child<TPreviewImage>("Image1")->width(), 200);
}

TEST_F(WindowSettingsTest, AFolderGivenAtStartReplacesTheStoredOne)
{
    fs::path Pictures = Folder("pics"), Given = Folder("given");
    WriteBmp(Pictures / "a.bmp", 10, 10);
    WriteBmp(Given / "g.bmp", 10, 10);
    // Neither a stored folder nor one that is gone ends the loading then.
    for (const fs::path& Stored : {Pictures, Root / "removed"}) {
        Store(Values({{"Dir", "sz \"" + Stored.string() + "\""}, {"IW", "dword 200"}}));
        // A folder given at start is listed, and loading still goes on to IW, even when the stored
        // folder is gone.
        StartIn(Folder("start"), StartPlaceOf(Given.string(), RemovePlatformFormats(PictureFormats().Mask())));
        EXPECT_EQ(Child<TFileListBox>("FileBox")->Directory(), Given.string()) << Stored;
        EXPECT_EQ(Child<TFileListBox>("FileBox")->SelectedName(), "g.bmp");
        EXPECT_EQ(Value("seX"), 200) << Stored;
        // The folder the list shows is the one kept for the next start.
        StopWindow();
        // Dir now holds the given folder, not the one in the file before.
        EXPECT_EQ(Saved().ReadString("Dir"), Given.string());
    }
}

TEST_F(WindowSettingsTest, TheStoredPlaceComesBackOrIsHeldToTheScreen)
{
    // The usable desktop area that a stored place and size are held to.
    const QRect Screen = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    // The limits of int32_t, far beyond any screen, used as stored X, Y, W and H.
    const int Big = std::numeric_limits<int32_t>::max(), Small = std::numeric_limits<int32_t>::min();
    struct TCase {
        const char* Name;
        // Opened is both the frame expected and what closing stores. A fitting place is kept. A
        // size too large becomes the whole available area at its corner. A place far left and far
        // down keeps 700x500, moves to the left edge, and its bottom meets the area's bottom.
        std::array<int, 4> Stored, Opened;  // left, top, width, height
    } Cases[] = {
        {"fits", {30, 40, 700, 500}, {30, 40, 700, 500}},
        {"too large", {20, 10, Big, Big}, {Screen.x(), Screen.y(), Screen.width(), Screen.height()}},
        {"off the screen", {Small, Big, 700, 500},
         {Screen.x(), Screen.y() + Screen.height() - 500, 700, 500}},
    };
    for (const TCase& C : Cases) {
        auto [X, Y, W, H] = C.Stored;
        Store(Values({{"X", "dword " + std::to_string(X)}, {"Y", "dword " + std::to_string(Y)},
                      {"W", "dword " + std::to_string(W)}, {"H", "dword " + std::to_string(H)}}));
        StartIn(Folder("start"));
        QRect Frame = Form->frameGeometry();
        EXPECT_EQ((std::array{Frame.x(), Frame.y(), Frame.width(), Frame.height()}), C.Opened) << C.Name;
        StopWindow();
        TSettingsKey Key = Saved();
        // Closing stores the place the window was held to, not the values from the file.
        EXPECT_EQ((std::array{Key.ReadInteger("X"), Key.ReadInteger("Y"), Key.ReadInteger("W"), Key.ReadInteger("H")}),
                  C.Opened)
            << C.Name;
    }
}

TEST_F(WindowSettingsTest, ValuesOutOfRangeGoToTheNearestEnd)
{
    // Expected, in order: Sp 7 gives the last item, 3; OutputFormat 9 gives the last format, 2;
    // Background -5 gives 0; Sh 9 gives the slider's end, 5; IW 10000 gives seX's 4096; Jq 0 gives
    // quality 1.
    Store(Values({{"Sp", "dword 7"}, {"Sh", "dword 9"}, {"IW", "dword 10000"}, {"Jq", "dword 0"},
                  {"OutputFormat", "dword 9"}, {"Background", "dword -5"}}));
    StartIn(Folder("start"));
    EXPECT_EQ(Child<TRadioGroup>("rgPrior")->ItemIndex(), 3);
    EXPECT_EQ(Child<QComboBox>("cbFormat")->currentIndex(), 2);
    EXPECT_EQ(Child<TColourButton>("btBackground")->Value(), 0);
    EXPECT_EQ(Child<QSlider>("TrackBar1")->value(), 5);
    EXPECT_EQ(Value("seX"), 4096);
    EXPECT_EQ(Value("seQuality"), 1);
    StopWindow();

    // Below the range, yet -5 becomes -1, no item chosen, and is stored back as -1 rather than
    // clamped to 0.
    Store(Values({{"Sp", "dword -5"}}));
    StartIn(Root / "start");
    EXPECT_EQ(Child<TRadioGroup>("rgPrior")->ItemIndex(), -1);
    StopWindow();
    EXPECT_EQ(Saved().ReadInteger("Sp"), -1);
}

TEST_F(WindowSettingsTest, StoredCheckBoxesRunTheirHandlers)
{
    // Pf 1 checks Fit, whose handler disables Center and rgPrior; J 0 likewise disables the
    // quality field, so disabled controls show that the handlers ran during loading.
    Store(Values({{"Pf", "dword 1"}, {"J", "dword 0"}, {"Flip", "dword 5"}}));
    StartIn(Folder("start"));
    EXPECT_TRUE(Checked("cbFit"));
    EXPECT_FALSE(Child<QCheckBox>("cbCenter")->isEnabled());
    EXPECT_FALSE(Child<TRadioGroup>("rgPrior")->isEnabled());
    EXPECT_FALSE(Checked("cbJPG"));
    EXPECT_FALSE(Child<QSpinBox>("seQuality")->isEnabled());
    // A Boolean stored as 5 reads as true and is written back as 1.
    EXPECT_TRUE(Checked("cbFlip"));
    StopWindow();
    EXPECT_EQ(Saved().ReadInteger("Flip"), 1);
}

TEST_F(WindowSettingsTest, AnotherExecutableNameStartsFromTheDefaults)
{
    Store(Values({{"Jq", "dword 50"}}));
    // A settings file in another folder is a fresh store: the Jq 50 written to the kelvane folder
    // is not read.
    SettingsFile = Root / "config" / "renamed" / "settings.conf";
    StartIn(Folder("start"));
    EXPECT_EQ(Value("seQuality"), FirstRun.Quality);
}

TEST_F(WindowSettingsTest, TheStoredBoxIsThePreviewsSize)
{
    StartIn(Folder("start"));
    FireDelay();
    // Changing seX without a render leaves the preview at its old box, and that old box is what
    // closing stores as IW.
    Child<QSpinBox>("seX")->setValue(250);
    StopWindow();
    EXPECT_EQ(Saved().ReadInteger("IW"), FirstRun.BoxWidth);

    // This time the delay fires after the change, the preview becomes 250 wide, and closing stores
    // 250.
    StartIn(Root / "start");
    Child<QSpinBox>("seX")->setValue(250);
    FireDelay();
    StopWindow();
    EXPECT_EQ(Saved().ReadInteger("IW"), 250);
}

TEST_F(WindowSettingsTest, OptionsSurviveARestart)
{
    StartIn(Folder("start"));
    Child<QCheckBox>("cbGray")->click();
    Child<QCheckBox>("cbCenter")->click();
    // Each control is set through its own widget, as a user's change would land; the restart then
    // shows which of them the window stores.
    Child<QSlider>("TrackBar1")->setValue(-2);
    Child<QSpinBox>("seSpray")->setValue(12);
    Child<QRadioButton>("rb90")->click();
    Child<TRadioGroup>("rgPrior")->SetItemIndex(2);
    Child<QComboBox>("cbFormat")->setCurrentIndex(2);
    Child<TColourButton>("btBackground")->SetValue(0x3366CC);
    StopWindow();

    StartIn(Root / "start");
    EXPECT_TRUE(Checked("cbGray"));
    EXPECT_EQ(Child<QComboBox>("cbFormat")->currentIndex(), 2);
    EXPECT_EQ(Child<TColourButton>("btBackground")->Value(), 0x3366CC);
    EXPECT_FALSE(Checked("cbCenter"));
    EXPECT_EQ(Child<QSlider>("TrackBar1")->value(), -2);
    EXPECT_EQ(Child<TRadioGroup>("rgPrior")->ItemIndex(), 2);
    // Spray and the turn are not kept.
    EXPECT_EQ(Value("seSpray"), FirstRun.Spray);
    EXPECT_TRUE(Child<QRadioButton>("rb0")->isChecked());
}

// The stored FastLoad, brought into its range, is what "Fast load" shows and
// what the window stores again.
TEST_F(WindowSettingsTest, StoredFastLoadIsShownAndStoredAgain)
{
    // 7 lies outside 0..1 and is held to 1, both when shown and when written back.
    for (const auto& [Stored, Kept] : {std::pair{"dword 1", 1}, {"dword 7", 1}, {"dword 0", 0}}) {
        Store(Values({{"FastLoad", Stored}}));
        StartIn(Folder("start"));
        EXPECT_EQ(Checked("cbFastLoad"), Kept == 1) << Stored;
        StopWindow();
        EXPECT_EQ(Saved().ReadInteger("FastLoad"), Kept) << Stored;
    }
}

// A line that cannot be parsed fails only the value it holds: the values
// before it stay applied, the loading ends there, and closing the window
// writes every value again.
TEST_F(WindowSettingsTest, ADamagedLineEndsTheLoadingAtItsValueOnly)
{
    // The damaged first line does not stop X to J from loading; Flop's number, too large for a
    // dword, stops the loading there, so Gray and IW keep their defaults.
    Store("this line is damaged\n" +
          Values({{"J", "dword 0"}, {"Flop", "dword 99999999999"}, {"Gray", "dword 1"}, {"IW", "dword 200"}}));
    StartIn(Folder("start"));
    EXPECT_EQ(Form->pos(), QPoint(30, 40));
    EXPECT_EQ(Form->frameGeometry().size(), QSize(700, 500));
    EXPECT_FALSE(Checked("cbJPG"));
    EXPECT_FALSE(Checked("cbGray"));
    EXPECT_EQ(Value("seX"), FirstRun.BoxWidth);
    StopWindow();
    // Closing writes every value again: IW at its default and X at the 30 loaded before the stop.
    EXPECT_EQ(Saved().ReadInteger("IW"), FirstRun.BoxWidth);
    EXPECT_EQ(Saved().ReadInteger("X"), 30);
}

// A maximized window stores its normal place and size and that it was
// maximized; one taken back to normal stores that it is not.
TEST_F(WindowSettingsTest, AMaximizedWindowStoresItsNormalPlaceAndSize)
{
    // With no changes every line holds its first-run value, so the normal place is 30, 40 and
    // 700x500.
    Store(Values({}));
    for (const bool Maximized : {true, false}) {
        StartIn(Folder("start"));
        Form->setWindowState(Qt::WindowMaximized);
        ASSERT_TRUE(Form->isMaximized());
        // Taken back to normal before closing, the window must store Maximized as false.
        if (!Maximized) Form->setWindowState(Qt::WindowNoState);
        StopWindow();
        TSettingsKey Key = Saved();
        EXPECT_EQ(Key.ReadBool("Maximized"), Maximized);
        // The maximized frame covers the screen, yet the normal place from the file is what is
        // stored.
        if (Maximized) {
            EXPECT_EQ(
                (std::array{Key.ReadInteger("X"), Key.ReadInteger("Y"), Key.ReadInteger("W"), Key.ReadInteger("H")}),
                (std::array{30, 40, 700, 500}));
        }
    }
}

}  // namespace
