// kelvane-batch's command line: every option reaches its field, the defaults
// are the window's first run, and anything malformed is refused.
#include <gtest/gtest.h>

#include <sstream>

#include "app/batch/batch_arguments.h"
#include "app/options.h"
#include "app/result_format.h"

namespace {

// Takes the vector by value so braced lists of string literals convert, and uses the one-argument
// ParseBatchArguments, which starts from default options rather than stored ones.
TBatchArguments Parse(std::vector<std::string> Args) { return ParseBatchArguments(Args); }

TEST(BatchArguments, DefaultsAreTheWindowsFirstRun)
{
    // A lone path and no options, so every field must come out at its default.
    const TBatchArguments A = Parse({"pics"});
    const TScaleOptions& O = A.Options;
    EXPECT_EQ(A.Paths, std::vector<std::string>{"pics"});
    EXPECT_EQ(A.Jobs, 0);
    EXPECT_TRUE(A.Output.empty());
    EXPECT_FALSE(A.SkipExisting);
    // Walks the option table and compares each getter with its default, so an option added to
    // ScaleOptionTable is checked without a new line here; the streamed name tells which one
    // failed.
    for (const TScaleOption& Option : ScaleOptionTable())
        EXPECT_EQ(Option.Get(O), Option.Default()) << Option.Name;
    EXPECT_FALSE(A.KeepGoing);
}

TEST(BatchArguments, EveryOptionReachesItsField)
{
    // Each option appears once, in both the "--name value" and "--name=value" spellings, with
    // negative and extreme numbers; the two trailing words are paths that must keep their order.
    const TBatchArguments A =
        Parse({"--width", "1600", "--height=1200", "--priority", "none", "--no-center", "--fit", "--tile",
               "--no-filter", "--gray", "--flip", "--flop", "--sharpness", "-5", "--spray=99", "--rotate", "90ccw",
               "--bmp", "--quality", "1", "--keep-going", "--auto-orient", "--shrink-only", "--keep-metadata",
               "--keep-profile", "--to-srgb", "--strip-location", "--jobs", "3", "--output=out", "--skip-existing", "dir", "more"});
    const TScaleOptions& O = A.Options;
    EXPECT_EQ(O.BoxWidth, 1600);
    EXPECT_EQ(O.BoxHeight, 1200);
    // --priority none stores -1, as the mapping test below also checks.
    EXPECT_EQ(O.SidePriority, -1);
    EXPECT_FALSE(O.Center);
    EXPECT_TRUE(O.Fit);
    EXPECT_TRUE(O.Tile);
    EXPECT_FALSE(O.Filter);
    EXPECT_TRUE(O.Gray);
    EXPECT_TRUE(O.Flip);
    EXPECT_TRUE(O.Flop);
    EXPECT_EQ(O.Sharpness, -5);
    EXPECT_EQ(O.Spray, 99);
    // 90ccw is the fourth rotation choice, stored as 3.
    EXPECT_EQ(O.Rotation, 3);
    EXPECT_FALSE(O.Jpg);
    EXPECT_EQ(O.Quality, 1);
    EXPECT_TRUE(O.AutoOrient);
    EXPECT_TRUE(O.ShrinkOnly);
    EXPECT_TRUE(O.KeepMetadata);
    EXPECT_TRUE(O.KeepProfile);
    EXPECT_TRUE(O.ToSrgb);
    EXPECT_TRUE(O.StripLocation);
    EXPECT_TRUE(A.KeepGoing);
    EXPECT_EQ(A.Jobs, 3);
    EXPECT_EQ(A.Output, "out");
    EXPECT_TRUE(A.SkipExisting);
    EXPECT_EQ(A.Paths, (std::vector<std::string>{"dir", "more"}));
}

TEST(BatchArguments, ChoicesMapToTheControlsValues)
{
    // Pairs of accepted text and stored value; priority's none is -1, while rotation's none is 0.
    const std::pair<const char*, int> Priorities[] = {{"N", 0}, {"M", 1}, {"X", 2}, {"Y", 3}, {"none", -1}};
    for (const auto& [Text, Value] : Priorities)
        EXPECT_EQ(Parse({"--priority", Text, "d"}).Options.SidePriority, Value) << Text;
    const std::pair<const char*, int> Turns[] = {{"none", 0}, {"180", 1}, {"90cw", 2}, {"90ccw", 3}};
    for (const auto& [Text, Value] : Turns)
        EXPECT_EQ(Parse({"--rotate", Text, "d"}).Options.Rotation, Value) << Text;
    // In any letter case.
    EXPECT_EQ(Parse({"--priority", "m", "d"}).Options.SidePriority, 1);
    EXPECT_EQ(Parse({"--priority=NONE", "d"}).Options.SidePriority, -1);
    EXPECT_EQ(Parse({"--rotate", "90CW", "d"}).Options.Rotation, 2);
    EXPECT_EQ(Parse({"--rotate=90Ccw", "d"}).Options.Rotation, 3);
}

TEST(BatchArguments, FormatChoosesTheResultsFormatAndTheLastOneGiven)
{
    using enum TResultFormat;
    // Each case lists arguments and the format ResultFormat must derive; when --format and --bmp
    // are mixed, the later one decides.
    const struct {
        std::vector<std::string> Args;
        TResultFormat Format;
    } Cases[] = {
        {{"d"}, Jpeg},
        {{"--format", "bmp", "d"}, Bmp},
        {{"--format=PNG", "d"}, Png},
        {{"--format", "webp", "d"}, Webp},
        {{"--format", "png", "--format", "jpeg", "d"}, Jpeg},
        {{"--bmp", "d"}, Bmp},
        // --bmp means --format bmp, whatever came before it.
        {{"--format", "webp", "--bmp", "d"}, Bmp},
        {{"--bmp", "--format", "png", "d"}, Png},
    };
    // The first argument is streamed so a failing case can be identified.
    for (const auto& C : Cases)
        EXPECT_EQ(ResultFormat(Parse(C.Args).Options), C.Format) << C.Args.front();

    // A stored output format is replaced as the window's two controls would be.
    TScaleOptions Stored;
    // A stored OutputFormat of 2 must give way to an explicit --format or --bmp.
    Stored.OutputFormat = 2;
    EXPECT_EQ(ResultFormat(ParseBatchArguments({"--format", "jpeg", "d"}, Stored).Options), Jpeg);
    EXPECT_EQ(ResultFormat(ParseBatchArguments({"--bmp", "d"}, Stored).Options), Bmp);
}

TEST(BatchArguments, BackgroundIsSixHexadecimalDigits)
{
    // Without --background the colour is white, 0xFFFFFF.
    EXPECT_EQ(Parse({"d"}).Options.Background, 0xFFFFFF);
    EXPECT_EQ(Parse({"--background", "ff8000", "d"}).Options.Background, 0xFF8000);
    EXPECT_EQ(Parse({"--background=00A0fF", "d"}).Options.Background, 0x00A0FF);
    // Refused: three digits, a leading #, seven digits, non-hex letters, a leading sign, and the
    // empty string.
    for (const char* Bad : {"fff", "#ff8000", "ff80000", "gg0000", "-10000", "+ff000", ""})
        EXPECT_THROW(Parse({"--background", Bad, "d"}), EUsageError) << Bad;
}

TEST(BatchArguments, WindowSettingsAreTheStartTheOtherOptionsChange)
{
    EXPECT_TRUE(Parse({"--window-settings", "d"}).WindowSettings);
    EXPECT_FALSE(Parse({"d"}).WindowSettings);
    TScaleOptions Stored;
    Stored.BoxWidth = 123;
    Stored.Center = false;
    Stored.Quality = 40;
    // Options that are named replace stored fields and the rest keep them: BoxWidth stays 123 and
    // Center stays false, while Quality goes from 40 to 70.
    const TBatchArguments Args = ParseBatchArguments({"--window-settings", "--quality", "70", "d"}, Stored);
    EXPECT_EQ(Args.Options.BoxWidth, 123);
    EXPECT_FALSE(Args.Options.Center);
    EXPECT_EQ(Args.Options.Quality, 70);
}

TEST(BatchArguments, HelpAndVersionNeedNoFolder)
{
    EXPECT_TRUE(Parse({"--help"}).Help);
    EXPECT_TRUE(Parse({"-h"}).Help);
    EXPECT_TRUE(Parse({"--version"}).Version);
    // "--" ends option parsing, so a folder whose name starts with dashes is still taken as a
    // path.
    EXPECT_EQ(Parse({"--", "--odd-folder"}).Paths, std::vector<std::string>{"--odd-folder"});
}

// The help text fits a terminal of 80 columns, however many picture kinds
// the format list names.
TEST(BatchArguments, UsageLinesFitEightyColumns)
{
    // Splits the help text at newlines; each piece must be at most 80 characters.
    std::istringstream Usage(BatchUsage());
    for (std::string Line; std::getline(Usage, Line);)
        EXPECT_LE(Line.size(), 80u) << Line;
}

TEST(BatchArguments, MalformedCommandLinesAreRefused)
{
    // Each row must throw EUsageError: no path at all, refused numbers (width 0 or 4097, sharpness
    // ±6, spray -1 or 100, quality 0 or 101, jobs 0 or 257), numbers with spaces or trailing
    // letters, an option whose value is missing or is a path, and =value given to a flag.
    const std::vector<std::vector<std::string>> Bad = {
        {},
        {"--width", "0", "d"},
        {"--width", "4097", "d"},
        {"--width", "12x", "d"},
        {"--width", "", "d"},
        {"--width", " 12", "d"},
        {"--height", "99999999999999", "d"},
        {"--width"},
        {"--sharpness", "6", "d"},
        {"--sharpness", "-6", "d"},
        {"--spray", "-1", "d"},
        {"--spray", "100", "d"},
        {"--quality", "0", "d"},
        {"--quality", "101", "d"},
        {"--priority", "Q", "d"},
        {"--rotate", "90", "d"},
        {"--fit=yes", "d"},
        {"--frobnicate", "d"},
        {"-x", "d"},
        {"-h=1", "d"},
        {"--jobs", "0", "d"},
        {"--jobs", "257", "d"},
        {"--jobs", "d"},
        {"--output", "", "d"},
        {"--skip-existing=1", "d"},
        {"--keep-going=yes", "d"},
        {"--format", "gif", "d"},
        {"--format", "d"},
        {"--bmp=1", "d"},
    };
    for (const auto& Args : Bad) {
        // Joins the row with spaces so a failure shows the whole command line.
        std::string Line;
        for (const auto& A : Args)
            Line += A + " ";
        EXPECT_THROW(ParseBatchArguments(Args), EUsageError) << Line;
    }
}

TEST(BatchArguments, MessageNamesTheOffendingValue)
{
    // FAIL() is reached only if the parse does not throw; the catch then checks the exact message,
    // which gives the option, its range or choices, and the rejected text in quotes.
    try {
        Parse({"--quality", "101", "d"});
        FAIL();
    } catch (const EUsageError& E) {
        EXPECT_STREQ(E.what(), "--quality takes a whole number from 1 to 100, not \"101\"");
    }
    try {
        Parse({"--format", "tiff", "d"});
        FAIL();
    } catch (const EUsageError& E) {
        EXPECT_STREQ(E.what(), "--format takes one of jpeg, bmp, png, webp, not \"tiff\"");
    }
}

}  // namespace
