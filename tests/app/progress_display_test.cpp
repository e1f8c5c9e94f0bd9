// What kelvane-batch prints while it works: a redrawn bar on a terminal, one
// line per picture elsewhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/batch/progress_display.h"

namespace {

// Everything Show wrote through a display of the given kind.
template <typename F>
std::string Printed(bool Terminal, F Show)
{
    std::FILE* Out = std::tmpfile();
    TProgressDisplay Display(Out, Terminal);
    Show(Display);
    std::string Text(size_t(std::ftell(Out)), '\0');
    std::rewind(Out);
    EXPECT_EQ(std::fread(Text.data(), 1, Text.size(), Out), Text.size());
    std::fclose(Out);
    return Text;
}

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

}  // namespace
