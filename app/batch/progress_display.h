// What kelvane-batch shows while it works: on a terminal one line that is
// redrawn (a bar, the percentage and the current file), otherwise one line
// per picture written, so that logs stay readable.
#pragma once

#include <cstdio>
#include <string>

class TProgressDisplay {
public:
    TProgressDisplay(std::FILE* Out, bool Terminal) : FOut(Out), FTerminal(Terminal) {}

    // A picture has been rendered; Percent as the window's title shows it.
    void Rendered(const std::string& Name, int Percent);
    // The rendered picture has been written to Path.
    void Written(const std::string& Path);
    // Ends the bar's line.
    void Finish();

private:
    void DrawBar();

    std::FILE* FOut;
    bool FTerminal;
    bool FBarShown = false;
    std::string FName;
    int FPercent = 0;
};
