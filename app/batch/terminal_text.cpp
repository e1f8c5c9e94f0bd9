#include "app/batch/terminal_text.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <locale.h>
#include <vector>

namespace {

// libc's UTF-8 decoding and character classes on this thread while it lives,
// whatever the user's locale. Where the system has no UTF-8 locale, the
// user's stays, and what it cannot decode is escaped byte by byte.
class TUtf8Characters {
public:
    TUtf8Characters()
        : FLocale(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr))),
          FPrevious(FLocale ? uselocale(FLocale) : locale_t(nullptr))
    {
    }
    ~TUtf8Characters()
    {
        if (FLocale) {
            uselocale(FPrevious);
            freelocale(FLocale);
        }
    }
    TUtf8Characters(const TUtf8Characters&) = delete;
    TUtf8Characters& operator=(const TUtf8Characters&) = delete;

private:
    locale_t FLocale;
    locale_t FPrevious;
};

struct TCharacter {
    size_t Length;  // bytes
    wchar_t Code;
    bool Valid;  // a whole, valid character; otherwise a single byte
};

// The character that starts at Text[At].
TCharacter CharacterAt(std::string_view Text, size_t At)
{
    std::mbstate_t State{};
    wchar_t Code = 0;
    const size_t Length = std::mbrtowc(&Code, Text.data() + At, Text.size() - At, &State);
    if (Length == size_t(-1) || Length == size_t(-2))
        return {1, 0, false};
    return {std::max<size_t>(Length, 1), Code, true};
}

// The characters that reorder the text around them on a terminal that
// follows the bidirectional algorithm: the embeddings and overrides, the
// isolates, and the left-to-right, right-to-left and Arabic letter marks. A
// name holding one could show its letters, or its extension, in another order
// than they have.
bool IsBidiControl(wchar_t Code)
{
    return (Code >= 0x202A && Code <= 0x202E) || (Code >= 0x2066 && Code <= 0x2069) || Code == 0x200E ||
           Code == 0x200F || Code == 0x061C;
}

// A control character, or a byte that is no character, as an escape.
std::string Escape(std::string_view Bytes)
{
    if (Bytes == "\n")
        return "\\n";
    if (Bytes == "\r")
        return "\\r";
    if (Bytes == "\t")
        return "\\t";
    std::string Text;
    for (const char Byte : Bytes) {
        char Hex[5];
        std::snprintf(Hex, sizeof Hex, "\\x%02x", unsigned(static_cast<unsigned char>(Byte)));
        Text += Hex;
    }
    return Text;
}

struct TShownCharacter {
    size_t Length;  // bytes
    int Columns;
};

// Each character of Text, in order, with the columns it takes.
std::vector<TShownCharacter> ShownCharacters(std::string_view Text)
{
    const TUtf8Characters Utf8;
    std::vector<TShownCharacter> Characters;
    for (size_t At = 0; At < Text.size();) {
        const TCharacter C = CharacterAt(Text, At);
        // A character without a width of its own (not yet assigned, say)
        // still takes a cell on most terminals.
        const int Width = C.Valid ? ::wcwidth(C.Code) : 1;
        Characters.push_back({C.Length, Width < 0 ? 1 : Width});
        At += C.Length;
    }
    return Characters;
}

int TotalColumns(const std::vector<TShownCharacter>& Characters)
{
    int Columns = 0;
    for (const TShownCharacter& C : Characters)
        Columns += C.Columns;
    return Columns;
}

}  // namespace

std::string TerminalText(std::string_view Text)
{
    const TUtf8Characters Utf8;
    std::string Shown;
    Shown.reserve(Text.size());
    for (size_t At = 0; At < Text.size();) {
        const TCharacter C = CharacterAt(Text, At);
        const std::string_view Bytes = Text.substr(At, C.Length);
        if (C.Valid && !std::iswcntrl(wint_t(C.Code)) && !IsBidiControl(C.Code))
            Shown += Bytes;
        else
            Shown += Escape(Bytes);
        At += C.Length;
    }
    return Shown;
}

int TextColumns(std::string_view Text)
{
    return TotalColumns(ShownCharacters(Text));
}

std::string TextTail(std::string_view Text, int Columns)
{
    const std::vector<TShownCharacter> Characters = ShownCharacters(Text);
    if (TotalColumns(Characters) <= Columns)
        return std::string(Text);
    const std::string_view Mark = "...";
    if (Columns <= int(Mark.size()))
        return std::string(Mark.substr(0, size_t(std::max(Columns, 0))));
    size_t Start = Text.size();
    size_t First = Characters.size();
    for (int Room = Columns - int(Mark.size()); First > 0 && Characters[First - 1].Columns <= Room; --First) {
        Room -= Characters[First - 1].Columns;
        Start -= Characters[First - 1].Length;
    }
    // A combining mark whose letter was cut off goes with it.
    for (; First < Characters.size() && Characters[First].Columns == 0; ++First)
        Start += Characters[First].Length;
    return std::string(Mark) + std::string(Text.substr(Start));
}
