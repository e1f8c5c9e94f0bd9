// What kelvane-batch prints while it works: a redrawn bar on a terminal, one
// line per picture elsewhere.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/batch/progress_display.h"
#include "app/batch/terminal_text.h"

namespace {

// A stream whose reader has gone, as a pipe closed early: every write fails
// with EPIPE and is counted in Writes.
std::FILE* ClosedPipe(int& Writes)
{
    cookie_io_functions_t Io{};
    Io.write = [](void* Cookie, const char*, size_t) -> ssize_t {
        ++*static_cast<int*>(Cookie);
        errno = EPIPE;
        return -1;
    };
    return fopencookie(&Writes, "w", Io);
}

// Everything written to File, which is then closed.
std::string Contents(std::FILE* File)
{
    std::string Text(size_t(std::ftell(File)), '\0');
    std::rewind(File);
    EXPECT_EQ(std::fread(Text.data(), 1, Text.size(), File), Text.size());
    std::fclose(File);
    return Text;
}

// Everything Show wrote through a display of the given kind, on a terminal
// as wide as Columns says.
template <typename F>
std::string Printed(bool Terminal, F Show, std::function<int()> Columns = {})
{
    std::FILE* Out = std::tmpfile();
    TProgressDisplay Display(Out, Terminal, std::move(Columns));
    Show(Display);
    return Contents(Out);
}

// The lines the bar was drawn as, in order.
std::vector<std::string> BarLines(const std::string& Text)
{
    std::vector<std::string> Lines;
    const std::string Redraw = "\r\033[K";
    for (size_t At = Text.find(Redraw); At != std::string::npos;) {
        const size_t Next = Text.find(Redraw, At + Redraw.size());
        Lines.push_back(
            Text.substr(At + Redraw.size(), Next == std::string::npos ? std::string::npos : Next - At - Redraw.size()));
        At = Next;
    }
    if (!Lines.empty() && Lines.back().ends_with('\n'))
        Lines.back().pop_back();
    return Lines;
}

// A name that would retitle and clear the terminal and split the line.
const std::string Hostile = "a\033]0;owned\007\033[2J\nb.bmp";
const std::string HostileShown = "a\\x1b]0;owned\\x07\\x1b[2J\\nb.bmp";

TEST(ProgressDisplay, OneLinePerPictureWhenNotATerminal)
{
    const std::string Text = Printed(false, [](TProgressDisplay& D) {
        D.Rendered("a.bmp", 50);
        D.Written("/p/jpg/a.jpg");
        D.Rendered("b.bmp", 100);
        D.Written("/p/jpg/b.jpg");
        D.Finish();
    });
    EXPECT_EQ(Text, "[ 50%] a.bmp -> /p/jpg/a.jpg\n[100%] b.bmp -> /p/jpg/b.jpg\n");
}

TEST(ProgressDisplay, BarIsRedrawnInPlaceOnATerminal)
{
    const std::string Text = Printed(true, [](TProgressDisplay& D) {
        D.Rendered("a.bmp", 50);
        D.Written("/p/jpg/a.jpg");
        D.Rendered("b.bmp", 130);
        D.Finish();
    });
    const std::string Half = std::string(15, '#') + std::string(15, '-');
    EXPECT_EQ(Text, "\r\033[K[" + Half + "]  50% a.bmp" + "\r\033[K[" + std::string(30, '#') + "] 130% b.bmp\n");
}

// Names and paths reach the terminal with their control characters escaped,
// line by line and on the bar.
TEST(ProgressDisplay, ControlCharactersInNamesAreShownEscaped)
{
    const std::string Lines = Printed(false, [](TProgressDisplay& D) {
        D.Rendered(Hostile, 100);
        D.Written("/p/jpg/" + Hostile);
    });
    EXPECT_EQ(Lines, "[100%] " + HostileShown + " -> /p/jpg/" + HostileShown + "\n");
    const std::string Bar = Printed(true, [](TProgressDisplay& D) { D.Rendered(Hostile, 100); });
    EXPECT_EQ(Bar, "\r\033[K[" + std::string(30, '#') + "] 100% " + HostileShown);
}

// On a terminal 40 columns wide every line stays within 39 columns (the last
// one is never written, so that the cursor cannot wrap): the bar shrinks for
// the name, then the name is cut between two letters, its end kept after a
// mark. The width is asked again for every line.
TEST(ProgressDisplay, BarFitsTheTerminalsWidth)
{
    // Wide letters, two columns each, and a two-byte letter: 77 columns.
    const std::string Long = "夏休みの写真夏休みの写真夏休みの写真夏休みの写真夏休みの写真夏休みの写真é.jpg";
    int Width = 40;
    const std::vector<std::string> Lines = BarLines(Printed(
        true,
        [&](TProgressDisplay& D) {
            D.Rendered("a.bmp", 50);
            D.Rendered(Long, 75);
            Width = 20;
            D.Rendered(Long, 100);
            Width = 4;
            D.Rendered(Long, 100);
        },
        [&] { return Width; }));
    ASSERT_EQ(Lines.size(), 4u);
    // The bar gives up 4 cells so that the name fits whole.
    EXPECT_EQ(Lines[0], "[" + std::string(13, '#') + std::string(13, '-') + "]  50% a.bmp");
    // The bar at its least, and the name's end in the 21 columns left: after
    // the mark 17 of the 18 columns, as the next wide letter would pass them.
    EXPECT_EQ(Lines[1], "[#######---]  75% ...夏休みの写真é.jpg");
    // No room for the bar.
    EXPECT_EQ(Lines[2], "100% ...の写真é.jpg");
    EXPECT_EQ(Lines[3], "100");
    for (const std::string& Line : Lines)
        EXPECT_LE(TextColumns(Line), 39) << Line;
}

// A warning takes a line of its own on the error stream; the bar is cleared
// for it and drawn again.
TEST(ProgressDisplay, WarningsGetALineOfTheirOwn)
{
    for (const bool Terminal : {false, true}) {
        std::FILE* Out = std::tmpfile();
        std::FILE* Err = std::tmpfile();
        {
            TProgressDisplay Display(Out, Terminal, {}, Err);
            Display.Rendered("a.jpg", 50);
            Display.Warning("/p/" + Hostile, "Premature end of JPEG file");
            Display.Finish();
        }
        EXPECT_EQ(Contents(Err), "kelvane-batch: warning: /p/" + HostileShown + ": Premature end of JPEG file\n");
        const std::string Bar = "\r\033[K[" + std::string(15, '#') + std::string(15, '-') + "]  50% a.jpg";
        EXPECT_EQ(Contents(Out), Terminal ? Bar + "\r\033[K" + Bar + "\n" : "") << Terminal;
    }
}

// Standard output that no one reads any more: its first failed write is the
// last one tried, whatever follows, and warnings still reach the error stream.
TEST(ProgressDisplay, StreamWhoseReaderHasGoneIsWrittenNoMore)
{
    for (const bool Terminal : {false, true}) {
        int Writes = 0;
        std::FILE* Out = ClosedPipe(Writes);
        std::FILE* Err = std::tmpfile();
        {
            TProgressDisplay Display(Out, Terminal, {}, Err);
            for (int Percent = 20; Percent <= 100; Percent += 20) {
                Display.Rendered("a.jpg", Percent);
                Display.Written("/p/jpg/a.jpg");
            }
            Display.Warning("/p/b.jpg", "Premature end of JPEG file");
            Display.Finish();
        }
        EXPECT_EQ(Writes, 1) << Terminal;
        EXPECT_EQ(Contents(Err), "kelvane-batch: warning: /p/b.jpg: Premature end of JPEG file\n") << Terminal;
        std::fclose(Out);
    }
}

}  // namespace
