// What kelvane-batch puts on a terminal: control characters, bidirectional
// controls and broken UTF-8 escaped, letters of any script kept, columns
// counted as the terminal shows them, and names cut between two characters.
#include <gtest/gtest.h>

#include <string>

#include "app/batch/terminal_text.h"

namespace {

TEST(TerminalText, ControlsAndBrokenBytesAreEscapedLettersKept)
{
    const struct {
        const char* Text;
        const char* Shown;
    } Cases[] = {
        {"plain.jpg", "plain.jpg"},
        {"été 夏休み.jpg", "été 夏休み.jpg"},
        {"\033]0;owned\007\033[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {"del\x7f", "del\\x7f"},
        // C1 controls (here CSI) and the line separator, in UTF-8.
        {"\xc2\x9bJ", "\\xc2\\x9bJ"},
        {"a\xe2\x80\xa8z", "a\\xe2\\x80\\xa8z"},
        // Bidirectional controls: a right-to-left override that would show
        // "exe.jpg" as "gpj.exe", an isolate and its end, an embedding, the
        // marks (left-to-right, right-to-left, Arabic letter).
        {"photo\xe2\x80\xaegpj.exe", "photo\\xe2\\x80\\xaegpj.exe"},
        {"\xe2\x81\xa7x\xe2\x81\xa9", "\\xe2\\x81\\xa7x\\xe2\\x81\\xa9"},
        {"\xe2\x80\xaa", "\\xe2\\x80\\xaa"},
        {"a\xe2\x80\x8e\xe2\x80\x8f\xd8\x9cz", "a\\xe2\\x80\\x8e\\xe2\\x80\\x8f\\xd8\\x9cz"},
        // Their neighbours stay as they are: the zero-width joiner, U+2065
        // (unassigned), the per mille sign and an Arabic comma.
        {"\xe2\x80\x8d\xe2\x81\xa5\xe2\x80\xb0\xd8\x8c", "\xe2\x80\x8d\xe2\x81\xa5\xe2\x80\xb0\xd8\x8c"},
        // Bytes that are no UTF-8: Latin-1, a stray continuation byte, an
        // overlong form, a letter cut short at the end.
        {"caf\xe9.jpg", "caf\\xe9.jpg"},
        {"\x80x", "\\x80x"},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"x\xe5\xa4", "x\\xe5\\xa4"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(TerminalText(C.Text), C.Shown) << C.Shown;
    EXPECT_EQ(TerminalText(std::string("a\0b", 3)), "a\\x00b");
}

TEST(TerminalText, ColumnsAndTailsFollowTheLetters)
{
    EXPECT_EQ(TextColumns("abc"), 3);
    EXPECT_EQ(TextColumns("夏休み"), 6);
    EXPECT_EQ(TextColumns("e\xcc\x81"), 1);  // e and a combining acute accent

    EXPECT_EQ(TextTail("abcdef", 6), "abcdef");
    EXPECT_EQ(TextTail("abcdef", 4), "...f");
    EXPECT_EQ(TextTail("abcdef", 2), "..");
    EXPECT_EQ(TextTail("abcdef", 0), "");
    // A wide letter that does not fit whole is left out, and so is the
    // accent it carried.
    EXPECT_EQ(TextTail("夏休み.jpg", 9), "...み.jpg");
    EXPECT_EQ(TextTail("夏休み.jpg", 8), "....jpg");
    EXPECT_EQ(TextTail("abc夏\xcc\x81g", 5), "...g");
}

}  // namespace
