/*
 * Keeps settings in a text file of "NAME = TYPE VALUE" lines under the user's configuration
 * folder. OpenExisting reads a file of bounded size, and Parse turns each line that is neither
 * blank nor a comment into a value; lines it cannot read are kept as unreadable values with their
 * text. Reads look names up without regard to case. Writes go through Put and mark the key
 * changed. Close writes the fixed header and one line per value, replacing the file the path leads
 * to after its links are followed. Comment lines are not kept.
 */
#include "app/settings/settings_key.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include "base/regular_file.h"
#include "base/replace_file.h"

namespace fs = std::filesystem;

namespace {

// A settings file is a few hundred bytes; anything far larger is not one.
constexpr std::uintmax_t MaxFileSize = 64 * 1024;

const char* const Header =
    "# Settings kept between runs. One value a line: NAME = TYPE VALUE, where TYPE is\n"
    "# dword (a 32-bit integer), sz (a string) or expand_sz (a string taken as it\n"
    "# stands). Strings are in double quotes; \\\" \\\\ \\n \\r \\t and \\xHH stand for\n"
    "# a quote, a backslash, the control characters and any other byte.\n";

// A byte of a name as names are compared: without regard to case.
char FoldedByte(unsigned char C)
{
    return char(std::tolower(C));
}

bool SameName(const std::string& A, const std::string& B)
{
    // Lengths and every folded byte must match, so "Width" and "WIDTH" are one name, but "Width"
    // and "Width2" are two.
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [](unsigned char X, unsigned char Y) { return FoldedByte(X) == FoldedByte(Y); });
}

// Name as SameName sees it: two names are the same when these are equal.
std::string FoldedName(std::string Name)
{
    for (char& C : Name) C = FoldedByte(static_cast<unsigned char>(C));
    return Name;
}

bool IsNameChar(char C)
{
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '_';
}

std::string Quote(const std::string& Text)
{
    std::string Out = "\"";
    for (unsigned char C : Text) {
        switch (C) {
        case '"': Out += "\\\""; break;
        case '\\': Out += "\\\\"; break;
        case '\n': Out += "\\n"; break;
        case '\r': Out += "\\r"; break;
        case '\t': Out += "\\t"; break;
        default:
            // Other control bytes and DEL become \xHH in lower-case hex; Hex holds those four
            // characters and the closing NUL. Bytes from 0x80 up are written as they are.
            if (C < 0x20 || C == 0x7f) {
                char Hex[5];
                std::snprintf(Hex, sizeof Hex, "\\x%02x", C);
                Out += Hex;
            } else {
                Out += char(C);
            }
        }
    }
    return Out + "\"";
}

int HexDigit(char C)
{
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}

// Reads a quoted string starting at Line[Pos]; on success Pos is past the
// closing quote.
std::optional<std::string> Unquote(const std::string& Line, size_t& Pos)
{
    if (Pos >= Line.size() || Line[Pos] != '"') return std::nullopt;
    std::string Out;
    for (++Pos; Pos < Line.size(); ++Pos) {
        char C = Line[Pos];
        if (C == '"') {
            ++Pos;
            return Out;
        }
        if (C != '\\') {
            Out += C;
            continue;
        }
        // A backslash at the line's end, an unknown escape or an \x without two hex digits makes
        // the string unreadable. So does a line that ends before the closing quote.
        if (++Pos >= Line.size()) return std::nullopt;
        switch (Line[Pos]) {
        case '"': Out += '"'; break;
        case '\\': Out += '\\'; break;
        case 'n': Out += '\n'; break;
        case 'r': Out += '\r'; break;
        case 't': Out += '\t'; break;
        case 'x': {
            // Pos is on the "x". Both digits must lie within the line, and Pos is left on the
            // second so that the loop steps past it.
            if (Pos + 2 >= Line.size()) return std::nullopt;
            int High = HexDigit(Line[Pos + 1]), Low = HexDigit(Line[Pos + 2]);
            if (High < 0 || Low < 0) return std::nullopt;
            Out += char(High * 16 + Low);
            Pos += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

void SkipBlanks(const std::string& Line, size_t& Pos)
{
    while (Pos < Line.size() && (Line[Pos] == ' ' || Line[Pos] == '\t')) ++Pos;
}

[[noreturn]] void CannotWrite(const fs::path& File, const std::error_code& Error)
{
    throw ESettingsError("Cannot write the settings file \"" + File.string() + "\". " + Error.message());
}

// The file that File stands for: a symbolic link is followed to its target,
// so that a settings file kept elsewhere stays linked when it is written.
fs::path FollowLinks(fs::path File)
{
    // As many links as the system itself follows in one path.
    for (int Links = 0; Links < 40; ++Links) {
        std::error_code Error;
        // A path that is no link, or whose status cannot be had (such as a settings file not made
        // yet), is written as it stands.
        if (!fs::is_symlink(File, Error))
            return File;
        const fs::path Target = fs::read_symlink(File, Error);
        if (Error)
            CannotWrite(File, Error);
        // A relative target is taken from the link's folder. An absolute one replaces the path
        // whole, as operator/ does with an absolute right side.
        File = File.parent_path() / Target;
    }
    CannotWrite(File, std::make_error_code(std::errc::too_many_symbolic_link_levels));
}

// Writes Text to a new file beside Target and renames it over Target only
// once it is complete and on disk; the file stays readable by its owner only.
void ReplaceFile(const fs::path& Target, const std::string& Text)
{
    std::error_code Error;
    // The folder may not exist yet, so it is made, with its parents, before the file is written.
    fs::create_directories(Target.parent_path(), Error);
    if (Error)
        throw ESettingsError("Cannot create folder \"" + Target.parent_path().string() + "\". " + Error.message());
    try {
        ReplaceFileAtomically(Target.string(), std::as_bytes(std::span(Text)), TFileAccess::Owner);
    } catch (const std::system_error& Failure) {
        CannotWrite(Target, Failure.code());
    }
}

}  // namespace

std::optional<fs::path> SettingsFileFor(const std::string& ExecutablePath)
{
    fs::path Folder;
    const char* Config = std::getenv("XDG_CONFIG_HOME");
    const char* Home = std::getenv("HOME");
    // Only an absolute XDG_CONFIG_HOME counts; a relative one is to be ignored.
    if (Config && fs::path(Config).is_absolute())
        Folder = Config;
    else if (Home && *Home)
        Folder = fs::path(Home) / ".config";
    else
        return std::nullopt;
    // The folder is named after the program. With XDG_CONFIG_HOME unset, HOME "/home/u" and
    // executable "/usr/bin/tool.bin", the file is "/home/u/.config/tool/settings.conf".
    std::string Name = fs::path(ExecutablePath).filename().stem().string();
    if (Name.empty()) return std::nullopt;
    return Folder / Name / "settings.conf";
}

std::optional<TSettingsKey::TValue> TSettingsKey::ParseValue(const std::string& Line, size_t Pos, std::string Name)
{
    TValue Value;
    Value.Name = std::move(Name);
    SkipBlanks(Line, Pos);
    // A line needs a name, then "=" after optional blanks, then a type word, as in "Width = dword
    // 640".
    if (Value.Name.empty() || Pos == Line.size() || Line[Pos] != '=') return std::nullopt;
    ++Pos;
    SkipBlanks(Line, Pos);
    const size_t Start = Pos;
    while (Pos < Line.size() && IsNameChar(Line[Pos])) ++Pos;
    std::string Type = Line.substr(Start, Pos - Start);
    SkipBlanks(Line, Pos);
    if (Type == "dword") {
        Value.Kind = TKind::Integer;
        const char* End = Line.data() + Line.size();
        // from_chars takes an optional minus and decimal digits into the 32-bit integer. No
        // digits, or a value out of range, makes the line unreadable, as does anything but blanks
        // after it, such as "640px".
        auto [Next, Error] = std::from_chars(Line.data() + Pos, End, Value.Integer);
        if (Error != std::errc()) return std::nullopt;
        Pos = size_t(Next - Line.data());
    } else if (Type == "sz" || Type == "expand_sz") {
        Value.Kind = Type == "sz" ? TKind::String : TKind::ExpandString;
        auto Quoted = Unquote(Line, Pos);
        if (!Quoted) return std::nullopt;
        Value.Text = std::move(*Quoted);
    } else {
        return std::nullopt;
    }
    SkipBlanks(Line, Pos);
    if (Pos != Line.size()) return std::nullopt;
    return Value;
}

std::vector<TSettingsKey::TValue> TSettingsKey::Parse(const std::string& Text)
{
    std::vector<TValue> Values;
    // The one readable value of each name, by its folded name: a name's next
    // line makes it unreadable, so there is never more than one.
    std::unordered_map<std::string, size_t> Readable;
    std::istringstream Lines(Text);
    std::string Line;
    while (std::getline(Lines, Line)) {
        // A line ending in CR LF is read as if it ended in LF.
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        size_t Pos = 0;
        SkipBlanks(Line, Pos);
        // Blank lines and "#" lines are dropped here, so a later Close does not write them back.
        if (Pos == Line.size() || Line[Pos] == '#') continue;
        const size_t Start = Pos;
        while (Pos < Line.size() && IsNameChar(Line[Pos])) ++Pos;
        std::string Name = Line.substr(Start, Pos - Start);
        // ParseValue gives nothing for an empty name, so a line that does not start with a name is
        // kept as unreadable, with an empty name and its own text.
        std::optional<TValue> Value = ParseValue(Line, Pos, Name);
        if (!Name.empty()) {
            std::string Key = FoldedName(Name);
            if (const auto Other = Readable.find(Key); Other != Readable.end()) {
                // A value named twice is as unreadable as a line that cannot
                // be parsed: which one was meant cannot be told.
                TValue& First = Values[Other->second];
                // The first line becomes unreadable with the text LineOf makes from its parsed
                // value. The second line is kept with its own text, so both are still written out.
                First = {First.Name, TKind::Unreadable, 0, LineOf(First)};
                Readable.erase(Other);
                Value.reset();
            } else if (Value) {
                Readable.emplace(std::move(Key), Values.size());
            }
        }
        Values.push_back(Value ? std::move(*Value) : TValue{std::move(Name), TKind::Unreadable, 0, Line});
    }
    return Values;
}

std::optional<TSettingsKey> TSettingsKey::OpenExisting(const fs::path& File)
{
    std::string Text;
    try {
        const TRegularFile In = OpenRegularFile(File.string());
        // A failure to open or read, or an oversized file, gives no key rather than an error.
        if (std::uintmax_t(In.Info.st_size) > MaxFileSize) return std::nullopt;
        Text.resize(size_t(In.Info.st_size));
        CheckUnchanged(In, ReadFromFile(In, std::as_writable_bytes(std::span(Text))));
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    TSettingsKey Key(File);
    Key.Values = Parse(Text);
    return Key;
}

TSettingsKey TSettingsKey::OpenOrCreate(const fs::path& File)
{
    if (auto Key = OpenExisting(File)) return std::move(*Key);
    TSettingsKey Key(File);
    // With no readable file, the key starts empty but changed, so Close writes a file.
    Key.Changed = true;
    return Key;
}

const TSettingsKey::TValue* TSettingsKey::Find(const std::string& Name) const
{
    // The first value of the name is found, so a name given twice in the file is found as its
    // unreadable first line.
    for (const TValue& Value : Values)
        if (SameName(Value.Name, Name)) return &Value;
    return nullptr;
}

int32_t TSettingsKey::ReadInteger(const std::string& Name) const
{
    // A missing value, an unreadable one and a string all raise, unlike ReadString.
    const TValue* Value = Find(Name);
    if (!Value || Value->Kind != TKind::Integer)
        throw ESettingsError("Invalid data type for '" + Name + "'");
    return Value->Integer;
}

bool TSettingsKey::ReadBool(const std::string& Name) const
{
    return ReadInteger(Name) != 0;
}

std::string TSettingsKey::ReadString(const std::string& Name) const
{
    const TValue* Value = Find(Name);
    // A missing string reads as empty, but an unreadable value or an integer raises.
    if (!Value) return {};
    if (Value->Kind != TKind::String && Value->Kind != TKind::ExpandString)
        throw ESettingsError("Invalid data type for '" + Name + "'");
    return Value->Text;
}

void TSettingsKey::Put(TValue Value)
{
    Changed = true;
    // The value takes the place of the first line of that name; other lines
    // of that name go.
    auto Old = std::find_if(Values.begin(), Values.end(), [&](const TValue& V) { return SameName(V.Name, Value.Name); });
    if (Old == Values.end()) {
        Values.push_back(std::move(Value));
        return;
    }
    // The name keeps the spelling it already has, so writing "width" over "Width" leaves "Width".
    Value.Name = Old->Name;
    *Old = std::move(Value);
    Values.erase(std::remove_if(std::next(Old), Values.end(),
                                [&](const TValue& V) { return SameName(V.Name, Old->Name); }),
                 Values.end());
}

void TSettingsKey::WriteInteger(const std::string& Name, int32_t Value)
{
    Put({Name, TKind::Integer, Value, {}});
}

void TSettingsKey::WriteString(const std::string& Name, const std::string& Value)
{
    Put({Name, TKind::String, 0, Value});
}

void TSettingsKey::WriteExpandString(const std::string& Name, const std::string& Value)
{
    Put({Name, TKind::ExpandString, 0, Value});
}

std::string TSettingsKey::LineOf(const TValue& Value)
{
    switch (Value.Kind) {
    case TKind::Integer: return Value.Name + " = dword " + std::to_string(Value.Integer);
    case TKind::String: return Value.Name + " = sz " + Quote(Value.Text);
    case TKind::ExpandString: return Value.Name + " = expand_sz " + Quote(Value.Text);
    case TKind::Unreadable: break;
    }
    // An unreadable value is written back as the text it holds.
    return Value.Text;
}

std::string TSettingsKey::Text() const
{
    std::string Out = Header;
    for (const TValue& Value : Values) Out += LineOf(Value) + '\n';
    return Out;
}

void TSettingsKey::Close()
{
    // Nothing is written unless a value was put or the key was created. Changed is cleared only
    // after the write succeeds, so a failed Close can be tried again.
    if (!Changed) return;
    ReplaceFile(FollowLinks(File), Text());
    Changed = false;
}
