/*
 * Tests the settings store and the layer above it. The store is a text file of named, typed
 * values, one a line (dword or quoted sz), opened as a TSettingsKey, read and written by name, and
 * saved by Close. The layer above turns those values into TStoredSettings and then window options.
 * Each SettingsKeyTest works on one file under its own temporary folder; raw text goes in through
 * WriteText and comes out through ReadText, around a key's OpenExisting or OpenOrCreate and Close.
 * The checks cover round trips, damaged and oversize files, symbolic links, failed saves, the
 * configuration path, and how stored values are clamped into the window's ranges.
 */
#include "app/settings/settings_key.h"
#include "app/settings/stored_settings.h"
#include "app/settings/window_options.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace {

using TValue = std::variant<int32_t, std::string>;

// The values read, by their names.
std::map<std::string, TValue> ByName(const std::vector<TStoredValue>& Values)
{
    // emplace leaves an existing entry alone, so if a name repeats in Values the first value read
    // for it wins.
    std::map<std::string, TValue> Named;
    for (const TStoredValue& V : Values) Named.emplace(V.Name, V.Value);
    return Named;
}

// Each test gets a fresh temporary folder. File sits one folder down, in key/, which does not
// exist yet; WriteText creates it, and the round-trip tests expect OpenOrCreate followed by Close
// to produce it too.
class SettingsKeyTest : public testing::Test {
protected:
    void WriteText(const std::string& Text)
    {
        // The key folder is missing on a fresh temporary folder, and an ofstream cannot create it.
        fs::create_directories(File.parent_path());
        // Binary mode writes the text byte for byte, so the tests can feed in carriage returns,
        // control bytes and non-UTF-8 bytes exactly as given.
        std::ofstream(File, std::ios::binary) << Text;
    }
    std::string ReadText() const
    {
        std::ifstream In(File, std::ios::binary);
        // Reads the whole file as raw bytes; a missing file gives an empty string.
        return {std::istreambuf_iterator<char>(In), {}};
    }

    TTempFolder Folder;
    // Members are initialised in declaration order, so Folder already has its path when File is
    // built from it.
    const fs::path File = Folder.Path() / "key" / "settings.conf";
};

TEST_F(SettingsKeyTest, MissingFileIsAMissingKey)
{
    // OpenExisting returns something that tests false when there is no file; it does not create
    // one.
    EXPECT_FALSE(TSettingsKey::OpenExisting(File));
}

TEST_F(SettingsKeyTest, ValuesKeepTheirTypesThroughTheFile)
{
    auto Key = TSettingsKey::OpenOrCreate(File);
    // Written as a sum because 2147483648 does not fit an int literal; the value is the smallest
    // int32, and the file shows it as "dword -2147483648".
    Key.WriteInteger("X", -2147483647 - 1);
    // A boolean is stored as a dword, as the file text checked below shows.
    Key.WriteBool("J", true);
    // Quotes, a backslash, a newline, a tab, byte 0x01, DEL and a two-byte UTF-8 letter must all
    // survive quoting and escaping in the file.
    Key.WriteString("Dir", "/tmp/a \"b\"\\c\nd\te\x01\x7f\xc3\xa9");
    Key.WriteExpandString("Path", "%HOME%/x");
    Key.Close();

    auto Again = TSettingsKey::OpenExisting(File);
    ASSERT_TRUE(Again);
    EXPECT_EQ(Again->ReadInteger("X"), -2147483647 - 1);
    // A boolean reads back as the integer 1.
    EXPECT_EQ(Again->ReadInteger("J"), 1);
    EXPECT_EQ(Again->ReadString("Dir"), "/tmp/a \"b\"\\c\nd\te\x01\x7f\xc3\xa9");
    // An expandable string is taken as it stands.
    EXPECT_EQ(Again->ReadString("Path"), "%HOME%/x");
    // Names match without regard to case.
    EXPECT_EQ(Again->ReadInteger("x"), -2147483647 - 1);
    // A person can read the file: one value a line.
    EXPECT_NE(ReadText().find("\nX = dword -2147483648\n"), std::string::npos);
    EXPECT_NE(ReadText().find("\nJ = dword 1\n"), std::string::npos);
}

TEST_F(SettingsKeyTest, ReadingAValueOfTheWrongTypeFails)
{
    // Jq holds the text "90", not a number, and Sp holds a number; each is read below as the other
    // type.
    WriteText("Jq = sz \"90\"\nSp = dword 2\n");
    auto Key = TSettingsKey::OpenExisting(File);
    ASSERT_TRUE(Key);
    EXPECT_THROW(Key->ReadInteger("Jq"), ESettingsError);
    EXPECT_THROW(Key->ReadBool("Jq"), ESettingsError);
    // A missing integer is an error, while a missing string further down reads as empty.
    EXPECT_THROW(Key->ReadInteger("Missing"), ESettingsError);
    EXPECT_THROW(Key->ReadString("Sp"), ESettingsError);
    EXPECT_EQ(Key->ReadString("Missing"), "");
    EXPECT_EQ(Key->ReadInteger("Sp"), 2);
}

TEST_F(SettingsKeyTest, BooleansReadTrueForAnyValueButZero)
{
    // -1 shows that negative values also count as true; only 0 reads false.
    WriteText("A = dword 5\nB = dword 0\nC = dword -1\n");
    auto Key = TSettingsKey::OpenExisting(File);
    ASSERT_TRUE(Key);
    EXPECT_TRUE(Key->ReadBool("A"));
    EXPECT_FALSE(Key->ReadBool("B"));
    EXPECT_TRUE(Key->ReadBool("C"));
}

// A line that cannot be parsed, or a name given twice, makes that one value
// unreadable; the values around it stay, and so does the line until the value
// is written anew.
TEST_F(SettingsKeyTest, ALineThatCannotBeParsedFailsOnlyItsValue)
{
    // Each line is checked in turn between two good values. The cases are: trailing junk after a
    // number, 2^31 (one past the int32 maximum), a far larger number, an unknown type, a missing
    // "=", an unterminated string, an unknown escape, text after the closing quote, X given twice
    // in different case, and a line with no name, which has no value to fail.
    const struct {
        const char* Line;
        const char* Fails;  // the value that cannot be read, if any
    } Cases[] = {
        {"X = dword 12x", "X"},
        {"X = dword 2147483648", "X"},
        {"X = dword 99999999999", "X"},
        {"X = qword 1", "X"},
        {"X dword 1", "X"},
        {"Dir = sz \"unterminated", "Dir"},
        {"Dir = sz \"bad escape \\q\"", "Dir"},
        {"Dir = sz \"x\" trailing", "Dir"},
        {"X = dword 1\nx = dword 2", "X"},
        {"= dword 1", ""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Line);
        // The good values around the bad line show that the damage stays on that line.
        WriteText(std::string("Before = dword 7\n") + C.Line + "\nAfter = sz \"kept\"\n");
        auto Key = TSettingsKey::OpenExisting(File);
        ASSERT_TRUE(Key);
        EXPECT_EQ(Key->ReadInteger("Before"), 7);
        EXPECT_EQ(Key->ReadString("After"), "kept");
        if (std::string(C.Fails) == "X") {
            EXPECT_THROW(Key->ReadInteger("X"), ESettingsError);
        }
        if (std::string(C.Fails) == "Dir") {
            EXPECT_THROW(Key->ReadString("Dir"), ESettingsError);
        }
        // Saving after writing an unrelated value must copy the bad line back verbatim. In the
        // duplicate case both lines must stay next to each other, which the search for the whole
        // pair checks.
        Key->WriteInteger("Other", 1);
        Key->Close();
        EXPECT_NE(ReadText().find(std::string("\n") + C.Line + "\n"), std::string::npos) << ReadText();
        Key = TSettingsKey::OpenExisting(File);
        ASSERT_TRUE(Key);
        // Writing X and Dir anew replaces the bad line. In the duplicate case both the X and the x
        // lines must give way, or the read of X below would still fail.
        Key->WriteInteger("X", 3);
        Key->WriteString("Dir", "/d");
        Key->Close();
        Key = TSettingsKey::OpenExisting(File);
        ASSERT_TRUE(Key);
        EXPECT_EQ(Key->ReadInteger("X"), 3);
        EXPECT_EQ(Key->ReadString("Dir"), "/d");
        EXPECT_EQ(Key->ReadInteger("Before"), 7);
    }
    // Far too large for a settings file: no key.
    WriteText(std::string(100000, '#'));
    // The file is a single comment line, which alone would parse, so only its size causes the
    // refusal.
    EXPECT_FALSE(TSettingsKey::OpenExisting(File));
}

// A settings file at its largest, of short lines: names given once are read,
// names given twice (in either case) cannot be, nor can one given on every
// line in turn, and lines that hold no value are kept as written; writing the
// name given over and over leaves one line of it.
TEST_F(SettingsKeyTest, FileOfManyShortLinesGivesEveryValue)
{
    std::string Text;
    int Names = 0;
    // Each round adds a unique V<n>, another "Same" line, an "x" line with no value, and, every
    // third round, a t<n>/T<n> pair. Round 0, for example, adds "V0 = dword 0", "Same = dword 0",
    // "x", "t0 = dword 1" and "T0 = dword 2". The loop stops at the first round that takes the
    // text to 62000 bytes or more.
    for (; Text.size() < 62000; ++Names) {
        const std::string N = std::to_string(Names);
        Text += "V" + N + " = dword " + N + "\nSame = dword " + N + "\nx\n";
        if (Names % 3 == 0)
            Text += "t" + N + " = dword 1\nT" + N + " = dword 2\n";
    }
    WriteText(Text);
    auto Key = TSettingsKey::OpenExisting(File);
    ASSERT_TRUE(Key);
    const auto Value = [&Key](const std::string& Name) -> std::optional<int32_t> {
        try {
            return Key->ReadInteger(Name);
        } catch (const ESettingsError&) {
            return std::nullopt;
        }
    };
    std::vector<std::string> Wrong;
    for (int I = 0; I < Names; ++I) {
        const std::string N = std::to_string(I);
        // Looked up as lower-case v, so every value is also found without regard to case.
        if (Value("v" + N) != I)
            Wrong.push_back("V" + N);
        // T<n> must be unreadable because t<n> names the same value.
        if (I % 3 == 0 && Value("T" + N))
            Wrong.push_back("T" + N);
    }
    EXPECT_EQ(Wrong, std::vector<std::string>{});
    EXPECT_FALSE(Value("Same"));
    EXPECT_FALSE(Value("x"));

    // Writing the name given on every round must replace all its lines with a single one.
    Key->WriteInteger("Same", -1);
    Key->Close();
    Key = TSettingsKey::OpenExisting(File);
    ASSERT_TRUE(Key);
    EXPECT_EQ(Key->ReadInteger("Same"), -1);
    // The last value in the file must still read back after the save.
    EXPECT_EQ(Key->ReadInteger("V" + std::to_string(Names - 1)), Names - 1);
    const std::string Saved = ReadText();
    const auto Count = [&Saved](const std::string& Line) {
        size_t Lines = 0;
        const std::string Whole = "\n" + Line + "\n";
        // Matches only whole lines by wrapping them in newlines; stepping one byte past each hit
        // finds every later one.
        for (size_t At = Saved.find(Whole); At != std::string::npos; At = Saved.find(Whole, At + 1))
            ++Lines;
        return Lines;
    };
    // Each round wrote one "x" line, so a save keeps exactly Names of them.
    EXPECT_EQ(Count("x"), size_t(Names));
    EXPECT_EQ(Count("Same = dword -1"), 1u);
    EXPECT_EQ(Saved.find("Same = dword 0"), std::string::npos);
    // Neither t0 nor T0 was written anew, so both stay, each once, as written.
    EXPECT_EQ(Count("t0 = dword 1"), 1u);
    EXPECT_EQ(Count("T0 = dword 2"), 1u);
}

// A settings file kept elsewhere through a symbolic link stays linked: the
// link's target takes the new settings.
TEST_F(SettingsKeyTest, ALinkedFileIsWrittenThroughToItsTarget)
{
    fs::create_directories(Folder.Path() / "dotfiles");
    fs::create_directories(File.parent_path());
    // The chain is File → link → ../dotfiles/kelvane.conf, and both links are relative.
    std::ofstream(Folder / "dotfiles/kelvane.conf") << "X = dword 1\n";
    fs::create_symlink("../dotfiles/kelvane.conf", Folder / "key/link");
    fs::create_symlink("link", File);
    auto Key = TSettingsKey::OpenOrCreate(File);
    EXPECT_EQ(Key.ReadInteger("X"), 1);
    Key.WriteInteger("X", 2);
    Key.Close();
    // Both names still being links after Close shows the save went through to the target instead
    // of replacing a link with a regular file.
    EXPECT_TRUE(fs::is_symlink(File));
    EXPECT_TRUE(fs::is_symlink(Folder / "key/link"));
    const auto Target = TSettingsKey::OpenExisting(Folder.Path() / "dotfiles/kelvane.conf");
    ASSERT_TRUE(Target);
    EXPECT_EQ(Target->ReadInteger("X"), 2);
}

TEST_F(SettingsKeyTest, CommentsBlankLinesAndOtherValuesAreKeptOrSkipped)
{
    // A comment, a blank line, and a value with leading and trailing spaces and a CRLF ending;
    // Other must survive the rewrite of X.
    WriteText("# note\n\n  Other = sz \"kept\"  \r\nX = dword 3\n");
    auto Key = TSettingsKey::OpenOrCreate(File);
    EXPECT_EQ(Key.ReadInteger("X"), 3);
    Key.WriteInteger("X", 4);
    Key.Close();
    auto Again = TSettingsKey::OpenExisting(File);
    ASSERT_TRUE(Again);
    EXPECT_EQ(Again->ReadString("Other"), "kept");
    EXPECT_EQ(Again->ReadInteger("X"), 4);
}

TEST_F(SettingsKeyTest, AFailedSaveRaisesAndLeavesNoTemporaryFile)
{
    // The key's file name is taken by a folder: the rename over it fails.
    fs::create_directories(File);
    auto Key = TSettingsKey::OpenOrCreate(File);
    Key.WriteInteger("X", 1);
    // The failure surfaces from Close as an ESettingsError.
    EXPECT_THROW(Key.Close(), ESettingsError);
    EXPECT_TRUE(fs::is_directory(File));
    // Only File itself may remain in key/, so whatever the save wrote before the failed rename has
    // been removed.
    for (const auto& Entry : fs::directory_iterator(File.parent_path()))
        EXPECT_EQ(Entry.path(), File);
}

TEST(SettingsFileFor, FollowsTheExecutablesNameInTheConfigurationFolder)
{
    const char* Saved = std::getenv("XDG_CONFIG_HOME");
    // HOME is saved here too, because it is changed below and restored at the end.
    std::string Old = Saved ? Saved : "", OldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    // The folder name is the executable's file name without its extension, under an absolute
    // XDG_CONFIG_HOME.
    EXPECT_EQ(SettingsFileFor("/usr/bin/kelvane"), fs::path("/cfg/kelvane/settings.conf"));
    // Only the last extension goes.
    EXPECT_EQ(SettingsFileFor("/opt/x/kelvane.v2.bin"), fs::path("/cfg/kelvane.v2/settings.conf"));
    EXPECT_EQ(SettingsFileFor("./renamed"), fs::path("/cfg/renamed/settings.conf"));
    // A relative XDG_CONFIG_HOME is ignored.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", "/home/u", 1);
    // With XDG_CONFIG_HOME ignored, the path falls back to HOME/.config.
    EXPECT_EQ(SettingsFileFor("kelvane"), fs::path("/home/u/.config/kelvane/settings.conf"));
    setenv("HOME", OldHome.c_str(), 1);
    if (Saved)
        setenv("XDG_CONFIG_HOME", Old.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST_F(SettingsKeyTest, StoredSettingsStopAtTheFirstValueThatCannotBeRead)
{
    // Jq is stored as a string, so reading stops there. X through J come back, while Jq, Pc after
    // it, and IH (absent from the file) do not.
    WriteText("X = dword 10\nY = dword 20\nH = dword 300\nW = dword 500\nF = dword 90\n"
              "J = dword 0\nJq = sz \"75\"\nPc = dword 0\n");
    auto Key = TSettingsKey::OpenExisting(File);
    ASSERT_TRUE(Key);
    const auto S = ByName(ReadStoredSettings(*Key));
    EXPECT_EQ(S.at("X"), TValue(10));
    EXPECT_EQ(S.at("Y"), TValue(20));
    EXPECT_EQ(S.at("H"), TValue(300));
    EXPECT_EQ(S.at("W"), TValue(500));
    EXPECT_EQ(S.at("F"), TValue(90));
    EXPECT_EQ(S.at("J"), TValue(0));
    EXPECT_FALSE(S.count("Jq"));
    EXPECT_FALSE(S.count("Pc"));
    EXPECT_FALSE(S.count("IH"));
}

// One value too large for its type costs that value and, by the block rule,
// those after it; never the values before it.
TEST_F(SettingsKeyTest, AValueThatCannotBeParsedStopsTheReadingThere)
{
    // Before holds 6 values and After holds 10; the expected counts below follow from these
    // numbers.
    const std::string Before = "X = dword 10\nY = dword 20\nH = dword 300\nW = dword 500\nF = dword 90\nJ = dword 0\n";
    const std::string After = "Pc = dword 0\nPf = dword 0\nFlip = dword 0\nFlop = dword 0\nGray = dword 0\n"
                              "Sp = dword 1\nSh = dword 0\nFilter = dword 1\nDir = sz \"\"\nIW = dword 100\n";
    const auto Read = [&](const std::string& Text) {
        WriteText(Text);
        const auto Key = TSettingsKey::OpenExisting(File);
        EXPECT_TRUE(Key) << Text;
        return Key ? ByName(ReadStoredSettings(*Key)) : std::map<std::string, TValue>();
    };
    // Jq overflows, so only the 6 values before it are read.
    auto S = Read(Before + "Jq = dword 99999999999\n" + After + "IH = dword 20\n");
    EXPECT_EQ(S.size(), 6u);
    EXPECT_EQ(S["X"], TValue(10));
    EXPECT_EQ(S["J"], TValue(0));

    // Jq parses this time, so 6 + 1 + 10 = 17 values are read, and reading stops at the bad IH.
    S = Read(Before + "Jq = dword 50\n" + After + "IH = dword x20\n");
    EXPECT_EQ(S.size(), 17u);
    EXPECT_EQ(S["IW"], TValue(100));
    EXPECT_FALSE(S.count("IH"));
}

TEST_F(SettingsKeyTest, StoredSettingsRoundTripInTheirOrder)
{
    TStoredSettings S{1, 2, 3, 4, 5, {}, "/d", "", false};
    S.Options = {.BoxWidth = 7, .BoxHeight = 8, .SidePriority = -1, .Center = false, .Fit = true, .Filter = false,
                 .Sharpness = -5, .Gray = true, .Flip = true, .Flop = false, .Jpg = true, .Quality = 6};
    auto Key = TSettingsKey::OpenOrCreate(File);
    WriteStoredSettings(Key, S);
    Key.Close();
    std::string Text = ReadText();
    size_t Last = 0;
    // The values added since come after the first ones, in the order they were added.
    for (const char* Name : {"X", "Y", "H", "W", "F", "J", "Jq", "Pc", "Pf", "Flip", "Flop", "Gray", "Sp",
                             "Sh", "Filter", "Dir", "IW", "IH", "LargeJpeg", "OutputFormat", "Background",
                             "AutoOrient", "Metadata", "ToSrgb", "ShrinkOnly", "OutputDir", "SkipExisting",
                             "FastLoad", "Maximized"}) {
        // Each name is sought after a newline, so even X must come after some earlier line of the
        // file.
        size_t At = Text.find("\n" + std::string(Name) + " = ");
        ASSERT_NE(At, std::string::npos) << Name;
        EXPECT_GT(At, Last) << Name;
        Last = At;
    }
    auto Again = TSettingsKey::OpenExisting(File);
    ASSERT_TRUE(Again);
    const auto R = ByName(ReadStoredSettings(*Again));
    // The stored names carry the option fields: Sp holds SidePriority -1, Sh holds Sharpness -5,
    // IH holds BoxHeight 8, and Pf holds Fit true as 1.
    EXPECT_EQ(R.at("Sp"), TValue(-1));
    EXPECT_EQ(R.at("Sh"), TValue(-5));
    EXPECT_EQ(R.at("Dir"), TValue("/d"));
    EXPECT_EQ(R.at("IH"), TValue(8));
    EXPECT_EQ(R.at("Pf"), TValue(1));
}

TEST_F(SettingsKeyTest, TheOutputFolderAndSkipExistingComeLast)
{
    TStoredSettings S;
    S.Options.KeepProfile = true;
    S.OutputDir = "/out put";
    S.SkipExisting = true;
    auto Key = TSettingsKey::OpenOrCreate(File);
    WriteStoredSettings(Key, S);
    Key.Close();
    const std::string Text = ReadText();
    // These five lines must be consecutive and in this order; KeepProfile alone is stored as
    // Metadata 1.
    EXPECT_NE(Text.find("\nMetadata = dword 1\nToSrgb = dword 0\nShrinkOnly = dword 0\n"
                        "OutputDir = sz \"/out put\"\nSkipExisting = dword 1\n"),
              std::string::npos)
        << Text;
    const TWindowSettings W = WindowSettings(ReadStoredSettings(*TSettingsKey::OpenExisting(File)));
    EXPECT_EQ(W.OutputDir, "/out put");
    EXPECT_TRUE(W.SkipExisting);
    EXPECT_TRUE(W.Options.KeepProfile && !W.Options.KeepMetadata && !W.Options.StripLocation);
}

// A stored metadata choice out of range is the nearest one, as the window's
// list shows it.
TEST_F(SettingsKeyTest, AStoredMetadataChoiceOutOfRangeIsTheNearest)
{
    // 7 is above the range and maps to the highest choice, -1 is below it and maps to
    // MetadataNone, and 2 is in range and maps to MetadataAll.
    for (const auto& [Stored, Choice] : {std::pair{7, MetadataAllButLocation}, {-1, MetadataNone}, {2, MetadataAll}}) {
        auto Key = TSettingsKey::OpenOrCreate(File);
        // A full set is written first so that reading reaches Metadata; reading stops at the first
        // value it cannot read.
        WriteStoredSettings(Key, TStoredSettings{});
        // Overwrites the Metadata value that WriteStoredSettings just wrote.
        Key.WriteInteger("Metadata", Stored);
        Key.Close();
        const TWindowSettings W = WindowSettings(ReadStoredSettings(*TSettingsKey::OpenExisting(File)));
        EXPECT_EQ(MetadataOption().Get(W.Options), Choice) << Stored;
    }
}

}  // namespace


namespace {

TEST_F(SettingsKeyTest, WindowOptionsComeFromTheStoredValuesInRange)
{
    // Out-of-range values are clamped: Jq 0 becomes Quality 1, Sp -5 becomes -1, Sh 9 becomes 5,
    // and IW 10000 becomes 4096. Pf 7 still reads as Fit, being nonzero.
    WriteText("X = dword 1\nY = dword 2\nH = dword 3\nW = dword 4\nF = dword 5\nJ = dword 0\nJq = dword 0\n"
              "Pc = dword 0\nPf = dword 7\nFlip = dword 1\nFlop = dword 1\nGray = dword 1\nSp = dword -5\n"
              "Sh = dword 9\nFilter = dword 0\nDir = sz \"\"\nIW = dword 10000\nIH = dword 20\n");
    TScaleOptions O = WindowSettings(ReadStoredSettings(*TSettingsKey::OpenExisting(File))).Options;
    EXPECT_FALSE(O.Jpg);
    EXPECT_EQ(O.Quality, 1);
    EXPECT_FALSE(O.Center);
    EXPECT_TRUE(O.Fit);
    EXPECT_TRUE(O.Flip && O.Flop && O.Gray);
    EXPECT_EQ(O.SidePriority, -1);
    EXPECT_EQ(O.Sharpness, 5);
    EXPECT_FALSE(O.Filter);
    EXPECT_EQ(O.BoxWidth, 4096);
    EXPECT_EQ(O.BoxHeight, 20);
    // Never stored: the first-run values.
    const TScaleOptions FirstRun;
    // Tile, Spray and Rotation have no stored names, so they keep their first-run values.
    EXPECT_EQ(O.Tile, FirstRun.Tile);
    EXPECT_EQ(O.Spray, FirstRun.Spray);
    EXPECT_EQ(O.Rotation, FirstRun.Rotation);
}

TEST_F(SettingsKeyTest, WindowOptionsStopWhereTheWindowWouldStop)
{
    // Jq is a string, so reading stops there. J = 0 still turns Jpg off, but Quality and Center
    // stay as on first run.
    WriteText("X = dword 1\nY = dword 2\nH = dword 3\nW = dword 4\nF = dword 5\nJ = dword 0\nJq = sz \"5\"\n"
              "Pc = dword 0\n");
    const TScaleOptions FirstRun;
    TScaleOptions O = WindowSettings(ReadStoredSettings(*TSettingsKey::OpenExisting(File))).Options;
    EXPECT_FALSE(O.Jpg);
    EXPECT_EQ(O.Quality, FirstRun.Quality);
    EXPECT_EQ(O.Center, FirstRun.Center);

    // A stored folder that is gone: the box keeps its default.
    WriteText("X = dword 1\nY = dword 2\nH = dword 3\nW = dword 4\nF = dword 5\nJ = dword 0\nJq = dword 50\n"
              "Pc = dword 0\nPf = dword 0\nFlip = dword 0\nFlop = dword 0\nGray = dword 0\nSp = dword 1\n"
              "Sh = dword 0\nFilter = dword 1\nDir = sz \"" + Folder / "gone" + "\"\n"
              "IW = dword 100\nIH = dword 20\n");
    O = WindowSettings(ReadStoredSettings(*TSettingsKey::OpenExisting(File))).Options;
    // Quality and SidePriority are still read from this file, so only the box gives way to the
    // missing folder.
    EXPECT_EQ(O.Quality, 50);
    EXPECT_EQ(O.SidePriority, 1);
    EXPECT_EQ(O.BoxWidth, FirstRun.BoxWidth);
    EXPECT_EQ(O.BoxHeight, FirstRun.BoxHeight);
}

TEST_F(SettingsKeyTest, EveryOptionWithAStoredNameIsWrittenAndReadBack)
{
    // Every option away from its default: those with a stored name come
    // back, the others start from their defaults, but for the fields the
    // stored metadata choice is made of, which come back as it says.
    TStoredSettings S;
    for (const TScaleOption& Option : ScaleOptionTable())
        Option.Set(S.Options, Option.Default() == Option.Range.Max ? Option.Range.Min : Option.Range.Max);
    auto Key = TSettingsKey::OpenOrCreate(File);
    WriteStoredSettings(Key, S);
    Key.Close();
    const TScaleOptions O = WindowSettings(ReadStoredSettings(*TSettingsKey::OpenExisting(File))).Options;
    for (const TScaleOption& Option : ScaleOptionTable()) {
        TScaleOptions Alone;
        Option.Set(Alone, Option.Get(S.Options));
        // Skips options without a stored name that, set alone, change the metadata choice; those
        // come back as the metadata choice says.
        if (!Option.StoredKey && MetadataOption().Get(Alone) != MetadataOption().Default()) continue;
        EXPECT_EQ(Option.Get(O), Option.StoredKey ? Option.Get(S.Options) : Option.Default()) << Option.Name;
    }
}

}  // namespace

namespace {

// A damaged settings file, however damaged, gives options in their ranges and
// a file that can be written again: mutants of a whole file (bytes changed,
// cut, doubled) from a fixed seed.
TEST_F(SettingsKeyTest, DamagedFilesGiveOptionsInRangeAndCanBeWrittenAgain)
{
    const std::string Whole =
        "X = dword 1\nY = dword 2\nH = dword 300\nW = dword 400\nF = dword 5\nJ = dword 0\nJq = dword 50\n"
        "Pc = dword 0\nPf = dword 1\nFlip = dword 1\nFlop = dword 1\nGray = dword 1\nSp = dword 2\n"
        "Sh = dword -3\nFilter = dword 0\nDir = sz \"/tmp\"\nIW = dword 640\nIH = dword 480\n";
    // Bytes common in settings files, plus 0x01 and 0xff, so that mutations also produce control
    // and non-UTF-8 bytes.
    const char Alphabet[] = "=\" \n\\#0123456789-xdwordszXYHWFJqPcfFlipGrayShIWIH\x01\xff";
    uint32_t State = 12345;
    const auto Next = [&](uint32_t N) {
        // A linear congruential step from a fixed seed gives the same 500 mutants on every run;
        // the shift drops the weakest low bits before the modulo.
        State = State * 1103515245u + 12345u;
        return (State >> 8) % N;
    };
    for (int Mutant = 0; Mutant < 500; ++Mutant) {
        std::string Text = Whole;
        // Between 1 and 6 changes per mutant, each a replaced byte, a cut at At, or a repeat of up
        // to 39 bytes starting at At.
        for (uint32_t Change = 0, Changes = 1 + Next(6); Change < Changes; ++Change) {
            const size_t At = Next(uint32_t(Text.size()));
            switch (Next(3)) {
            case 0: Text[At] = Alphabet[Next(sizeof Alphabet - 1)]; break;
            case 1: Text.resize(At); break;
            default: Text.insert(At, Text.substr(At, Next(40))); break;
            }
            // Keeps the text non-empty, since the next change takes Next(Text.size()), and a
            // modulo by zero has no result.
            if (Text.empty())
                Text = "\n";
        }
        SCOPED_TRACE("mutant " + std::to_string(Mutant) + ":\n" + Text);
        WriteText(Text);
        std::optional<TSettingsKey> Key = TSettingsKey::OpenExisting(File);
        // Six repeats of at most 39 bytes keep every mutant far below the size limit, so opening
        // must always succeed.
        ASSERT_TRUE(Key);
        const TScaleOptions O = WindowSettings(ReadStoredSettings(*Key)).Options;
        EXPECT_TRUE(O.BoxWidth >= 1 && O.BoxWidth <= 4096 && O.BoxHeight >= 1 && O.BoxHeight <= 4096);
        EXPECT_TRUE(O.Quality >= 1 && O.Quality <= 100);
        EXPECT_TRUE(O.SidePriority >= -1 && O.SidePriority <= 3);
        EXPECT_TRUE(O.Sharpness >= -5 && O.Sharpness <= 5);
        // The damaged file must still take a new value, save, and read it back.
        Key->WriteInteger("IW", 400);
        Key->Close();
        Key = TSettingsKey::OpenExisting(File);
        ASSERT_TRUE(Key);
        EXPECT_EQ(Key->ReadInteger("IW"), 400);
    }
}

}  // namespace
