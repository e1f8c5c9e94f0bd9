#include "app/batch/progress_display.h"

#include <algorithm>

namespace {
constexpr int BarWidth = 30;
constexpr size_t NameWidth = 40;
}  // namespace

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
        std::fprintf(FOut, "[%3d%%] %s -> %s\n", FPercent, FName.c_str(), Path.c_str());
    std::fflush(FOut);
}

void TProgressDisplay::Finish()
{
    if (FTerminal && FBarShown)
        std::fputc('\n', FOut);
    FBarShown = false;
    std::fflush(FOut);
}

void TProgressDisplay::DrawBar()
{
    // The percentage may pass 100 when the list grew behind the run's back;
    // the bar stays full then.
    const int Filled = std::clamp(FPercent, 0, 100) * BarWidth / 100;
    const std::string Bar = std::string(size_t(Filled), '#') + std::string(size_t(BarWidth - Filled), '-');
    std::string Name = FName;
    if (Name.size() > NameWidth)
        Name = "..." + Name.substr(Name.size() - (NameWidth - 3));
    std::fprintf(FOut, "\r\033[K[%s] %3d%% %s", Bar.c_str(), FPercent, Name.c_str());
    std::fflush(FOut);
    FBarShown = true;
}
