/*
 * Parses the kelvane-batch command line into TBatchArguments and builds its --help text.
 * ParseBatchArguments walks the arguments once. Plain words become paths, and each option is tried
 * first as --format or --bmp, then in ScaleOptionTable, then in RunOptions, with its value parsed
 * according to its kind. BatchUsage is built from the same tables, so each option's flag, range,
 * choices and default appear in the help exactly as the parser checks them. A bad argument raises
 * EUsageError with a message naming the option and the text given.
 */
#include "app/batch/batch_arguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>
#include <strings.h>
#include <type_traits>
#include <variant>

#include "app/options.h"
#include "app/result_format.h"
#include "pictures/picture_formats.h"

namespace {

// Six hexadecimal digits, a colour's RRGGBB ("ff8000", "FF8000").
int ParseColour(const std::string& Option, const std::string& Text)
{
    // Six hex digits are required before from_chars runs, because from_chars alone accepts shorter
    // text, a minus sign, or text it stops reading partway. Example: "ff8000" gives 16744448,
    // while "fff" is refused.
    const bool Digits = Text.size() == 6 && std::all_of(Text.begin(), Text.end(), [](unsigned char C) {
        return std::isxdigit(C);
    });
    int Value = 0;
    if (!Digits || std::from_chars(Text.data(), Text.data() + Text.size(), Value, 16).ec != std::errc())
        throw EUsageError(Option + " takes a colour as six hexadecimal digits RRGGBB (ffffff is white), not \"" +
                          Text + "\"");
    return Value;
}

int ParseInteger(const std::string& Option, const std::string& Text, TOptionRange Range)
{
    int Value = 0;
    const char* End = Text.data() + Text.size();
    const auto [Ptr, Error] = std::from_chars(Text.data(), End, Value);
    // from_chars leaves Ptr short of End for trailing text such as "12x" and reports too-large
    // numbers as an error, so both are refused, along with values outside Range. For --jobs with
    // Range {1, 256}, "0" and "300" both throw.
    if (Text.empty() || Error != std::errc() || Ptr != End || Value < Range.Min || Value > Range.Max)
        throw EUsageError(Option + " takes a whole number from " + std::to_string(Range.Min) + " to " +
                          std::to_string(Range.Max) + ", not \"" + Text + "\"");
    return Value;
}

// The choices' words joined by Separator, the last two by LastSeparator.
std::string Words(std::span<const TOptionChoice> Choices, const char* Separator, const char* LastSeparator)
{
    std::string Text;
    for (size_t I = 0; I < Choices.size(); ++I) {
        // With three choices and the separators ", " and " or ", the result is "a, b or c". One
        // choice gives "a", and no choices give an empty string.
        if (I > 0) Text += I + 1 == Choices.size() ? LastSeparator : Separator;
        Text += Choices[I].Word;
    }
    return Text;
}

// The choice's word in any letter case ("m", "90CW").
int ParseChoice(const std::string& Option, const std::string& Text, std::span<const TOptionChoice> Choices)
{
    // The match ignores case, and the first choice in table order wins. With no match, the message
    // lists every choice.
    for (const TOptionChoice& Choice : Choices)
        if (strcasecmp(Text.c_str(), Choice.Word) == 0)
            return Choice.Value;
    throw EUsageError(Option + " takes one of " + Words(Choices, ", ", ", ") + ", not \"" + Text + "\"");
}

const TScaleOption* OptionWithFlag(const std::string& Flag)
{
    // Table entries without a Flag have no command-line form and are never matched.
    for (const TScaleOption& Option : ScaleOptionTable())
        if (Option.Flag && Flag == Option.Flag)
            return &Option;
    return nullptr;
}

// The result formats' words, or their extensions, joined by ", ", the last
// two by Last.
std::string FormatWords(bool Extensions, const char* Last)
{
    const std::span<const TResultFormatName> Names = ResultFormatNames();
    std::string Text;
    // Joins the same way as Words: no separator before the first entry, and Last before the final
    // one.
    for (size_t I = 0; I < Names.size(); ++I)
        Text += std::string(I == 0 ? "" : I + 1 == Names.size() ? Last : ", ") +
                (Extensions ? Names[I].Extension : Names[I].Word);
    return Text;
}

TResultFormat ParseResultFormat(const std::string& Option, const std::string& Text)
{
    for (const TResultFormatName& Name : ResultFormatNames())
        if (strcasecmp(Text.c_str(), Name.Word) == 0)
            return Name.Format;
    throw EUsageError(Option + " takes one of " + FormatWords(false, ", ") + ", not \"" + Text + "\"");
}

// An option of the run rather than of the scaling: the field it sets, and
// its description in --help.
struct TRunOption {
    const char* Flag;
    // The pointer to member chooses both the field to set and, through its type, how the value is
    // parsed: bool for a switch, int for a number within Range, string for a folder.
    std::variant<bool TBatchArguments::*, int TBatchArguments::*, std::string TBatchArguments::*> Member;
    const char* Placeholder;
    const char* Help;
    TOptionRange Range{0, 0};  // a number's
    const char* Alias = nullptr;
};

constexpr int MaxJobs = 256;

const TRunOption RunOptions[] = {
    {"--jobs", &TBatchArguments::Jobs, "N",
     "pictures worked on at once, 1 to 256 (the processors this\n"
     "process may use); the results are the same for any number",
     {1, MaxJobs}},
    {"--output", &TBatchArguments::Output, "DIR",
     "write every result into DIR (made when missing) instead of\n"
     "each FOLDER/jpg, FOLDER/bmp, FOLDER/png or FOLDER/webp"},
    {"--skip-existing", &TBatchArguments::SkipExisting, nullptr,
     "leave a result that was there before the run and is newer\n"
     "than its picture (it then draws nothing for --spray)"},
    {"--keep-going", &TBatchArguments::KeepGoing, nullptr, "report a picture that cannot be loaded and go on"},
    {"--window-settings", &TBatchArguments::WindowSettings, nullptr,
     "start from the options the window kept (box, Center, Fit,\n"
     "Filter, side priority, sharpness, Gray, Flip, Flop, JPG,\n"
     "quality, format, background, the photo options, output\n"
     "folder, Skip existing); the other options change them"},
    {"--help", &TBatchArguments::Help, nullptr, "show this text", {}, "-h"},
    {"--version", &TBatchArguments::Version, nullptr, "show the version"},
};

// Matches the long flag or its short alias, as "-h" is for --help.
const TRunOption* RunOptionWithFlag(const std::string& Flag)
{
    for (const TRunOption& Option : RunOptions)
        if (Flag == Option.Flag || (Option.Alias && Flag == Option.Alias))
            return &Option;
    return nullptr;
}

// The option's description in --help, its placeholders filled in.
std::string Description(const TScaleOption& Option)
{
    // The default is shown in decimal, as six hex digits for a colour, or as the word of the
    // choice with that value; the choice's word overrides the other two.
    std::string Default = std::to_string(Option.Default());
    if (Option.Hex) {
        char Digits[8];
        std::snprintf(Digits, sizeof Digits, "%06x", unsigned(Option.Default()));
        Default = Digits;
    }
    for (const TOptionChoice& Choice : Option.Choices)
        if (Choice.Value == Option.Default())
            Default = Choice.Word;
    const std::pair<std::string, std::string> Fields[] = {{"{min}", std::to_string(Option.Range.Min)},
                                                          {"{max}", std::to_string(Option.Range.Max)},
                                                          {"{default}", Default},
                                                          {"{choices}", Words(Option.Choices, ", ", " or ")}};
    std::string Text = Option.Help;
    // Only the first occurrence of each field in Help is replaced, so a field written twice keeps
    // its second copy as it is.
    for (const auto& [Field, Value] : Fields)
        if (const size_t At = Text.find(Field); At != std::string::npos)
            Text.replace(At, Field.size(), Value);
    return Text;
}

// One entry of the option list: the option and its placeholder, then its
// description, whose lines all start in the same column.
std::string OptionLine(const std::string& Option, const char* Placeholder, const std::string& Description)
{
    // Example: "  --jobs N" is 10 characters and is padded to column 21. A line of 20 or more
    // characters would leave fewer than two spaces, so its description starts on the next line
    // after 21 spaces. Each line break inside the description is indented the same way.
    constexpr size_t DescriptionColumn = 21;
    std::string Line = "  " + Option + (Placeholder ? std::string(" ") + Placeholder : "");
    // An option too long for the column has its description on the next line.
    if (Line.size() + 2 > DescriptionColumn)
        Line += "\n";
    Line.resize(Line.back() == '\n' ? Line.size() + DescriptionColumn : DescriptionColumn, ' ');
    for (char C : Description)
        Line += C == '\n' ? "\n" + std::string(DescriptionColumn, ' ') : std::string(1, C);
    return Line + "\n";
}

}  // namespace

TBatchArguments ParseBatchArguments(const std::vector<std::string>& Args, const TScaleOptions& Start)
{
    // The options start as a copy of Start and each argument changes them in turn, so an option
    // given twice keeps its last value.
    TBatchArguments Result;
    Result.Options = Start;
    TScaleOptions& O = Result.Options;
    bool OptionsEnded = false;
    for (size_t I = 0; I < Args.size(); ++I) {
        const std::string& Arg = Args[I];
        // A lone "-" and any word not starting with '-' are paths, as is every argument after
        // "--".
        if (OptionsEnded || Arg.size() < 2 || Arg[0] != '-') {
            Result.Paths.push_back(Arg);
            continue;
        }
        if (Arg == "--") {
            OptionsEnded = true;
            continue;
        }
        // Name is the text before the first "=": "--jobs=4" gives Name "--jobs" and Attached "4",
        // and "--output=" attaches an empty string, which the folder check refuses.
        const size_t Equals = Arg.find('=');
        const std::string Name = Arg.substr(0, Equals);
        std::optional<std::string> Attached;
        if (Equals != std::string::npos)
            Attached = Arg.substr(Equals + 1);
        // The option's value: after "=", or the next argument.
        const auto Value = [&]() -> std::string {
            if (Attached)
                return *Attached;
            if (I + 1 >= Args.size())
                throw EUsageError(Name + " needs a value");
            // Takes the next argument whatever it looks like, so "--output --jobs" uses "--jobs"
            // as the folder. The increment keeps the loop from reading it again as an option.
            return Args[++I];
        };
        const auto NoValue = [&] {
            if (Attached)
                throw EUsageError(Name + " takes no value");
        };

        // --format and --bmp both end in SetResultFormat, so whichever of them is given last
        // decides the format.
        if (Name == "--format") {
            SetResultFormat(O, ParseResultFormat(Name, Value()));
        } else if (Name == "--bmp") {
            NoValue();
            SetResultFormat(O, TResultFormat::Bmp);
        } else if (const TScaleOption* Option = OptionWithFlag(Name)) {
            switch (Option->Kind()) {
            case TOptionKind::Number:
                Option->Set(O, Option->Hex ? ParseColour(Name, Value()) : ParseInteger(Name, Value(), Option->Range));
                break;
            case TOptionKind::Choice:
                Option->Set(O, ParseChoice(Name, Value(), Option->Choices));
                break;
            case TOptionKind::Check:
                NoValue();
                // A check option sets the opposite of its table default, not of the value it
                // started from, so giving it twice has the same effect as giving it once.
                Option->Set(O, !Option->Default());
                break;
            }
        } else if (const TRunOption* Run = RunOptionWithFlag(Name)) {
            std::visit(
                [&](auto Field) {
                    using TField = std::remove_reference_t<decltype(Result.*Field)>;
                    if constexpr (std::is_same_v<TField, bool>) {
                        NoValue();
                        Result.*Field = true;
                    } else if constexpr (std::is_same_v<TField, int>) {
                        Result.*Field = ParseInteger(Name, Value(), Run->Range);
                    } else {
                        Result.*Field = Value();
                        // An empty folder is refused whether it came after "=" or as the next
                        // argument.
                        if ((Result.*Field).empty())
                            throw EUsageError(Name + " needs a folder");
                    }
                },
                Run->Member);
        } else
            throw EUsageError("unknown option \"" + Arg + "\"");
    }
    // --help and --version need no path; any other run needs at least one.
    if (Result.Paths.empty() && !Result.Help && !Result.Version)
        throw EUsageError("no folder or picture given");
    return Result;
}

std::string BatchUsage()
{
    std::string Text = "Usage: kelvane-batch [options] FOLDER|PICTURE...\n"
                       "Scales every picture of each FOLDER, and each PICTURE, into a box and writes\n"
                       "the results into a subfolder of the picture's folder named after their format\n"
                       "(FOLDER/jpg unless --format says otherwise), as \"Make all pictures\" does.\n"
                       "Pictures it reads: " + PictureFormats().Kinds() + ".\n"
                       "\n";
    // The --format and --bmp rows are placed right after the table entry for the Jpg member,
    // whether or not that entry has a Flag of its own.
    for (const TScaleOption& Option : ScaleOptionTable()) {
        if (Option.Flag)
            Text += OptionLine(Option.Flag, Option.Placeholder, Description(Option));
        // The result's format stands where the JPG box does in the table.
        if (Option.Member == TOptionMember(&TScaleOptions::Jpg)) {
            // The default named in the help is the first entry of ResultFormatNames.
            Text += OptionLine("--format", "F",
                               "the results' format: " + FormatWords(false, " or ") + " (" +
                                   ResultFormatNames().front().Word + "), written\ninto FOLDER/" +
                                   FormatWords(true, " or ") + " as it says");
            Text += OptionLine("--bmp", nullptr, "the same as --format bmp");
        }
    }
    for (const TRunOption& Option : RunOptions)
        Text += OptionLine(Option.Alias ? std::string(Option.Alias) + ", " + Option.Flag : Option.Flag,
                           Option.Placeholder, Option.Help);
    return Text + "\n"
                  "Exit status: 0 when every picture was written, 1 when any was not,\n"
                  "2 for a bad command line.\n"
                  "Ctrl-C finishes the pictures in progress, then stops.\n";
}
