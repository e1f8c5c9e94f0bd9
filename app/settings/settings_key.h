// The per-user settings store: one key per program, kept as a small text file
// that a person can read and edit. Each value keeps its type (a 32-bit
// integer, a string, or an expandable string taken as it stands), and reading
// a value of the wrong type fails as it would in a registry. The file is
// replaced atomically when the key is closed after writing, so an interrupted
// save never loses the stored settings; a settings file that is a symbolic
// link is written through to its target. A line that cannot be parsed, or a
// value named on two lines, makes only that value unreadable, and the line
// stays as written until the value is written anew.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"

class ESettingsError : public EError {
public:
    using EError::EError;
};

// The file that holds the settings key of the program started as
// ExecutablePath: the key is named after the executable's file name without
// its folder and its last extension, and lives in the user's configuration
// folder ($XDG_CONFIG_HOME, else ~/.config) as <name>/settings.conf.
// None when no configuration folder can be found.
std::optional<std::filesystem::path> SettingsFileFor(const std::string& ExecutablePath);

class TSettingsKey {
public:
    // Unreadable: a line that could not be parsed, kept as written.
    enum class TKind { Integer, String, ExpandString, Unreadable };

    // The key stored in File, or none when the file is missing, unreadable,
    // not a regular file or far too large for a settings file.
    static std::optional<TSettingsKey> OpenExisting(const std::filesystem::path& File);
    // The key stored in File; an empty one when there is none.
    static TSettingsKey OpenOrCreate(const std::filesystem::path& File);

    // Value names are matched without regard to case, as registry names are.
    // ReadInteger fails when the value is missing or not an integer.
    int32_t ReadInteger(const std::string& Name) const;
    // An integer value; any value other than 0 is true.
    bool ReadBool(const std::string& Name) const;
    // A string or expandable string as stored; empty when the value is
    // missing; fails when the value is an integer.
    std::string ReadString(const std::string& Name) const;

    void WriteInteger(const std::string& Name, int32_t Value);
    void WriteBool(const std::string& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }
    void WriteString(const std::string& Name, const std::string& Value);
    void WriteExpandString(const std::string& Name, const std::string& Value);

    // Writes the key's file when a value was written; raises ESettingsError
    // naming the file and the system's reason when it cannot, leaving the
    // previous file in place.
    void Close();

    // The file's text for the values held now.
    std::string Text() const;

private:
    struct TValue {
        std::string Name;
        TKind Kind;
        int32_t Integer = 0;
        std::string Text;  // a string's text, or an unreadable line
    };

    explicit TSettingsKey(std::filesystem::path Path) : File(std::move(Path)) {}
    static std::vector<TValue> Parse(const std::string& Text);
    // The value of the line whose name ends at Pos; none when it cannot be parsed.
    static std::optional<TValue> ParseValue(const std::string& Line, size_t Pos, std::string Name);
    // The line that stores Value.
    static std::string LineOf(const TValue& Value);
    const TValue* Find(const std::string& Name) const;
    void Put(TValue Value);

    std::filesystem::path File;
    std::vector<TValue> Values;
    bool Changed = false;
};
