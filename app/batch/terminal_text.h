// Text that kelvane-batch puts on a terminal: file names, paths and messages
// come from outside and may hold anything, so control characters are shown
// as escapes rather than obeyed, and the progress line is measured in the
// columns the terminal gives each character. Names are taken as UTF-8,
// whatever the user's locale.
#pragma once

#include <string>
#include <string_view>

// Text with every control character (C0, DEL, C1, the line and paragraph
// separators, the bidirectional controls and marks) and every byte that is
// not part of valid UTF-8 written as an escape: "\n", "\r" and "\t", else
// "\x" and two hex digits for each of its bytes ("\x1b" for ESC,
// "\xe2\x80\xae" for the right-to-left override). Letters of any script stay
// as they are.
std::string TerminalText(std::string_view Text);

// The columns Text takes on a terminal: two for a wide letter, none for a
// combining mark, one for anything else. Text is as TerminalText gives it.
int TextColumns(std::string_view Text);

// The end of Text that fits in Columns columns: Text itself when it fits,
// else "..." and as many of its last characters as fit after it (cut between
// two characters, never inside one).
std::string TextTail(std::string_view Text, int Columns);
