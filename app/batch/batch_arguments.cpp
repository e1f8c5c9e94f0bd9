#include "app/batch/batch_arguments.h"

#include <charconv>
#include <optional>

namespace {

int ParseInteger(const std::string& Option, const std::string& Text, int Low, int High)
{
    int Value = 0;
    const char* End = Text.data() + Text.size();
    const auto [Ptr, Error] = std::from_chars(Text.data(), End, Value);
    if (Text.empty() || Error != std::errc() || Ptr != End || Value < Low || Value > High)
        throw EUsageError(Option + " takes a whole number from " + std::to_string(Low) + " to " +
                          std::to_string(High) + ", not \"" + Text + "\"");
    return Value;
}

int ParseChoice(const std::string& Option, const std::string& Text,
                std::initializer_list<std::pair<const char*, int>> Choices)
{
    std::string Names;
    for (const auto& [Name, Value] : Choices) {
        if (Text == Name)
            return Value;
        Names += Names.empty() ? "" : ", ";
        Names += Name;
    }
    throw EUsageError(Option + " takes one of " + Names + ", not \"" + Text + "\"");
}

}  // namespace

TBatchArguments ParseBatchArguments(const std::vector<std::string>& Args, const TScaleOptions& Start)
{
    TBatchArguments Result;
    Result.Options = Start;
    TScaleOptions& O = Result.Options;
    bool OptionsEnded = false;
    for (size_t I = 0; I < Args.size(); ++I) {
        const std::string& Arg = Args[I];
        if (OptionsEnded || Arg.size() < 2 || Arg[0] != '-') {
            if (!Result.Folder.empty())
                throw EUsageError("only one folder can be given, \"" + Result.Folder + "\" and \"" + Arg + "\"");
            Result.Folder = Arg;
            continue;
        }
        if (Arg == "--") {
            OptionsEnded = true;
            continue;
        }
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
            return Args[++I];
        };
        const auto Flag = [&](bool& Target, bool Set) {
            if (Attached)
                throw EUsageError(Name + " takes no value");
            Target = Set;
        };

        if (Name == "--width")
            O.BoxWidth = ParseInteger(Name, Value(), 1, 4096);
        else if (Name == "--height")
            O.BoxHeight = ParseInteger(Name, Value(), 1, 4096);
        else if (Name == "--priority")
            O.SidePriority = ParseChoice(Name, Value(), {{"N", 0}, {"M", 1}, {"X", 2}, {"Y", 3}, {"none", -1}});
        else if (Name == "--no-center")
            Flag(O.Center, false);
        else if (Name == "--fit")
            Flag(O.Fit, true);
        else if (Name == "--tile")
            Flag(O.Tile, true);
        else if (Name == "--no-filter")
            Flag(O.Filter, false);
        else if (Name == "--gray")
            Flag(O.Gray, true);
        else if (Name == "--flip")
            Flag(O.Flip, true);
        else if (Name == "--flop")
            Flag(O.Flop, true);
        else if (Name == "--sharpness")
            O.Sharpness = ParseInteger(Name, Value(), -5, 5);
        else if (Name == "--spray")
            O.Spray = ParseInteger(Name, Value(), 0, 99);
        else if (Name == "--rotate")
            O.Rotation = ParseChoice(Name, Value(), {{"none", 0}, {"180", 1}, {"90cw", 2}, {"90ccw", 3}});
        else if (Name == "--bmp") {
            bool Bmp = false;
            Flag(Bmp, true);
            O.Jpg = !Bmp;
        } else if (Name == "--quality")
            O.Quality = ParseInteger(Name, Value(), 1, 100);
        else if (Name == "--window-settings")
            Flag(Result.WindowSettings, true);
        else if (Name == "--keep-going")
            Flag(Result.KeepGoing, true);
        else if (Name == "--help")
            Flag(Result.Help, true);
        else if (Name == "--version")
            Flag(Result.Version, true);
        else
            throw EUsageError("unknown option \"" + Arg + "\"");
    }
    if (Result.Folder.empty() && !Result.Help && !Result.Version)
        throw EUsageError("no folder given");
    return Result;
}

std::string BatchUsage()
{
    return "Usage: kelvane-batch [options] FOLDER\n"
           "Scales every picture (BMP, JPEG, PCX) of FOLDER into a box and writes the results\n"
           "into FOLDER/jpg (or FOLDER/bmp), exactly as \"Make all pictures\" does.\n"
           "\n"
           "  --width N          box width, 1 to 4096 (400)\n"
           "  --height N         box height, 1 to 4096 (300)\n"
           "  --priority P       side priority: N, M, X, Y or none (N)\n"
           "  --no-center        the picture gets the result's size instead of the box's\n"
           "  --fit              stretch the result over the whole box\n"
           "  --tile             fill the box with copies of the picture first\n"
           "  --no-filter        resize by pixel replication instead of the B-spline filter\n"
           "  --sharpness N      -5 (blur) to 5 (sharpen), 0 for neither (1)\n"
           "  --spray N          random pixel displacement, 0 to 99 (0)\n"
           "  --gray             turn the result to gray\n"
           "  --flip             mirror left to right\n"
           "  --flop             mirror top to bottom\n"
           "  --rotate R         none, 180, 90cw or 90ccw (none)\n"
           "  --bmp              write BMP files into FOLDER/bmp instead of JPEG files\n"
           "  --quality N        JPEG quality, 1 to 100 (90)\n"
           "  --keep-going       report a picture that cannot be loaded and go on\n"
           "  --window-settings  start from the options the window kept (box, Center, Fit,\n"
           "                     Filter, side priority, sharpness, Gray, Flip, Flop, JPG,\n"
           "                     quality); the other options change them\n"
           "  --help             show this text\n"
           "  --version          show the version\n"
           "\n"
           "Exit status: 0 when every picture was written, 1 when any was not, 2 for a bad command line.\n"
           "Ctrl-C finishes the picture in progress, then stops.\n";
}
