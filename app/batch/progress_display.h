// What kelvane-batch shows while it works: on a terminal one line that is
// redrawn (a bar, the percentage and the current file) and fitted to the
// terminal's width, otherwise one line per picture written, so that logs stay
// readable. Names, paths and messages are shown as TerminalText gives them.
// A stream whose reader has gone (a pipe closed early, as by "| head -1") is
// written no more; the run goes on without it.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

class TProgressDisplay {
public:
    // Columns gives the terminal's width now; a width of 0 (unknown), or no
    // Columns at all, is taken as 80. Warnings go to Err.
    TProgressDisplay(std::FILE* Out, bool Terminal, std::function<int()> Columns = {}, std::FILE* Err = stderr)
        : FOut{Out}, FErr{Err}, FTerminal(Terminal), FColumns(std::move(Columns))
    {
    }

    // A picture has been rendered; Percent as the window's title shows it.
    void Rendered(const std::string& Name, int Percent);
    // The rendered picture has been written to Path.
    void Written(const std::string& Path);
    // The picture was left alone: its result at Path is newer.
    void Kept(const std::string& Path);
    // A warning about File (a path): "kelvane-batch: warning: File: Message"
    // on a line of its own; the bar is drawn again below it.
    void Warning(const std::string& File, const std::string& Message);
    // Ends the bar's line.
    void Finish();

private:
    struct TStream {
        std::FILE* File;
        bool Gone = false;  // a write failed with EPIPE
    };

    // Writes Text to To and flushes it, unless its reader has gone.
    static void Put(TStream& To, const std::string& Text);
    void DrawBar();
    int Columns() const;

    TStream FOut;
    TStream FErr;
    bool FTerminal;
    std::function<int()> FColumns;
    bool FBarShown = false;
    std::string FName;
    int FPercent = 0;
};
