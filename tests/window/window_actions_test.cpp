// The command lines the file managers run: the menu entry's ("Open with"),
// Dolphin's service menu and Nemo's action, each with its field code
// expanded to a selection as that file manager expands it, open the window
// on just those pictures through the program's own start.
#include "tests/window/window_fixture.h"

#include <fstream>

#include "app/window/file_list_box.h"
#include "pictures/picture_formats.h"

namespace {

using TWords = std::vector<std::string>;

// The value of Key in Group of the key file File; empty when absent.
std::string KeyValue(const fs::path& File, const std::string& Group, const std::string& Key)
{
    std::ifstream In(File);
    bool Inside = false;
    for (std::string Line; std::getline(In, Line);) {
        if (Line.starts_with("["))
            Inside = Line == "[" + Group + "]";
        else if (Inside && Line.starts_with(Key + "="))
            return Line.substr(Key.size() + 1);
    }
    return {};
}

// Line split into words as the desktop entry standard and a shell split an
// Exec line: at blanks outside double quotes, a backslash in quotes taking
// the next character as it is.
TWords SplitWords(const std::string& Line)
{
    TWords Words;
    std::string Word;
    bool Quoted = false, Started = false;
    for (size_t I = 0; I < Line.size(); ++I) {
        const char C = Line[I];
        if (Quoted && C == '\\' && I + 1 < Line.size()) {
            Word += Line[++I];
        } else if (C == '"') {
            Quoted = !Quoted;
            Started = true;
        } else if (C == ' ' && !Quoted) {
            if (Started) Words.push_back(std::move(Word));
            Word.clear();
            Started = false;
        } else {
            Word += C;
            Started = true;
        }
    }
    if (Started) Words.push_back(Word);
    return Words;
}

// A menu entry's or service menu's Exec line with %F as its standard has
// it: a word of its own that becomes one word per file.
TWords ExpandDesktopExec(const std::string& Exec, const TWords& Files)
{
    TWords Words;
    for (std::string& Word : SplitWords(Exec)) {
        if (Word == "%F")
            Words.insert(Words.end(), Files.begin(), Files.end());
        else
            Words.push_back(std::move(Word));
    }
    return Words;
}

// A Nemo action's Exec line with Quote=double: %F becomes the files, each
// in double quotes, then the line is split as a shell splits it.
TWords ExpandNemoExec(const std::string& Exec, const TWords& Files)
{
    std::string List;
    for (const std::string& File : Files) List += (List.empty() ? "\"" : " \"") + File + "\"";
    std::string Line = Exec;
    const size_t At = Line.find("%F");
    if (At != std::string::npos) Line.replace(At, 2, List);
    return SplitWords(Line);
}

class WindowActionsTest : public WindowTest {};

TEST_F(WindowActionsTest, EachFileManagersCommandOpensTheSelection)
{
    const fs::path Pictures = Folder("my pictures"), More = Folder("more");
    WriteBmp(Pictures / "a b.bmp", 20, 10);
    WriteBmp(Pictures / "c'd.bmp", 12, 6);
    WriteBmp(More / "e.bmp", 16, 8);
    WriteBmp(More / "f.bmp", 18, 8);
    std::ofstream(Pictures / "notes.txt") << "not a picture";
    const TWords Files = {(Pictures / "a b.bmp").string(), (Pictures / "c'd.bmp").string(),
                          (Pictures / "notes.txt").string(), More.string()};
    const QStringList Listed = {QString::fromStdString(Files[0]), QString::fromStdString(Files[1]),
                                QString::fromStdString((More / "e.bmp").string()),
                                QString::fromStdString((More / "f.bmp").string())};

    const fs::path Window = KELVANE_WINDOW_SOURCE;
    const std::pair<std::string, TWords> Commands[] = {
        {"the menu entry", ExpandDesktopExec(KeyValue(Window / "kelvane.desktop", "Desktop Entry", "Exec"), Files)},
        {"Dolphin's service menu",
         ExpandDesktopExec(KeyValue(Window / "actions/kelvane-resize.desktop", "Desktop Action ResizeWithKelvane", "Exec"),
                           Files)},
        {"Nemo's action", ExpandNemoExec(KeyValue(Window / "actions/kelvane-resize.nemo_action", "Nemo Action", "Exec"), Files)},
    };
    for (const auto& [Manager, Words] : Commands) {
        SCOPED_TRACE(Manager);
        ASSERT_FALSE(Words.empty());
        EXPECT_EQ(Words.front(), "kelvane");
        const TWindowArguments Args = ParseWindowArguments(TWords(Words.begin() + 1, Words.end()));
        StartIn(Root, StartPlaceOf(Args.Paths, RemovePlatformFormats(PictureFormats().Mask())));
        TFileListBox* List = Child<TFileListBox>("FileBox");
        QStringList Shown;
        for (int I = 0; I < List->count(); ++I) Shown << List->item(I)->text();
        EXPECT_EQ(Shown, Listed);
        FireDelay();
        EXPECT_EQ(Title(), Listed.front() + " 20x10 - 4 selected pictures");
        EXPECT_TRUE(Errors.isEmpty());
        StopWindow();
    }
}

}  // namespace
