#include "app/batch/progress_display.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "app/batch/terminal_text.h"
#include "app/batch_run.h"

namespace {
constexpr int BarWidth = 30;   // the bar's cells when there is room
constexpr int MinBar = 10;     // fewer cells than this and the bar is left out
constexpr int NameWidth = 40;  // the most columns the name takes
constexpr int MinName = 8;     // the name keeps this many columns before the bar goes
constexpr int DefaultColumns = 80;

// "[", the bar, "] ": the bar's cells and 3 columns around them.
constexpr int AroundBar = 3;
// "%3d%% ": the percentage and a blank.
constexpr int PercentColumns = 5;

// "[ 50%]": the percentage at the start of a picture's line.
std::string PercentMark(int Percent)
{
    char Mark[16];
    std::snprintf(Mark, sizeof Mark, "[%3d%%]", Percent);
    return Mark;
}
}  // namespace

void TProgressDisplay::Put(TStream& To, const std::string& Text)
{
    if (To.Gone)
        return;
    errno = 0;
    const bool Failed = std::fwrite(Text.data(), 1, Text.size(), To.File) != Text.size() || std::fflush(To.File) != 0;
    // No one reads the stream any more: every later write would fail the same
    // way, so none is tried.
    if (Failed && errno == EPIPE)
        To.Gone = true;
}

void TProgressDisplay::Rendered(const std::string& Name, int Percent)
{
    FName = Name;
    FPercent = Percent;
    if (FTerminal)
        DrawBar();
}

void TProgressDisplay::Written(const std::string& Path)
{
    if (!FTerminal)
        Put(FOut, PercentMark(FPercent) + " " + TerminalText(FName) + " -> " + TerminalText(Path) + "\n");
}

void TProgressDisplay::Kept(const std::string& Path)
{
    if (!FTerminal)
        Put(FOut,
            PercentMark(FPercent) + " " + TerminalText(FName) + ": skipped, " + TerminalText(Path) + " is newer\n");
}

void TProgressDisplay::Warning(const std::string& File, const std::string& Message)
{
    if (FBarShown)
        Put(FOut, "\r\033[K");
    Put(FErr, "kelvane-batch: warning: " + FileErrorReport(TerminalText(File), TerminalText(Message)) + "\n");
    if (FBarShown)
        DrawBar();
}

void TProgressDisplay::Finish()
{
    if (FTerminal && FBarShown)
        Put(FOut, "\n");
    FBarShown = false;
}

int TProgressDisplay::Columns() const
{
    const int Asked = FColumns ? FColumns() : 0;
    return Asked > 0 ? Asked : DefaultColumns;
}

void TProgressDisplay::DrawBar()
{
    // The line keeps off the terminal's last column, so that the cursor never
    // wraps to a new line and "\r" always returns to the line's start.
    const int Room = Columns() - 1;
    const std::string Name = TerminalText(FName);
    // The bar gives way to the name, down to MinBar cells; below that it is
    // left out, so that the name keeps MinName columns.
    const int Wanted = std::min(TextColumns(Name), NameWidth);
    int Bar = std::min(BarWidth, Room - AroundBar - PercentColumns - Wanted);
    if (Bar < MinBar)
        Bar = Room - AroundBar - PercentColumns - MinBar >= MinName ? MinBar : 0;
    const int NameRoom = std::min(NameWidth, Room - (Bar > 0 ? Bar + AroundBar : 0) - PercentColumns);

    std::string Line;
    if (Bar > 0) {
        // The percentage may pass 100 when the list grew behind the run's
        // back; the bar stays full then.
        const int Filled = std::clamp(FPercent, 0, 100) * Bar / 100;
        Line = "[" + std::string(size_t(Filled), '#') + std::string(size_t(Bar - Filled), '-') + "] ";
    }
    char Percent[16];
    std::snprintf(Percent, sizeof Percent, "%3d%%", FPercent);
    Line += Percent;
    if (NameRoom > 0)
        Line += " " + TextTail(Name, NameRoom);
    else
        // Room for the percentage alone, or for part of it.
        Line.resize(size_t(std::clamp(Room, 0, int(Line.size()))));
    Put(FOut, "\r\033[K" + Line);
    FBarShown = true;
}
