// The values the main window keeps between runs, in the order in which they
// are read and written: its placement and the file list's width, the options
// that the table of options gives a stored name, and its folder, which comes
// before the box, then where results go and whether those newer than
// their pictures are left, and, last, whether the window was maximized. Reading stops at the first value that cannot be read: the
// values before it are read, it and all after it are not, and the window
// keeps its defaults for those.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "app/options.h"
#include "app/settings/settings_key.h"

// What a stored value holds: one of the window's own values, or an option.
enum class TStoredItem { Left, Top, Height, Width, FileListWidth, Option, Dir, OutputDir, SkipExisting,
                         Maximized };

// One value as read, as stored: the controls that take it bring it into its
// range.
struct TStoredValue {
    TStoredItem Item;
    const char* Name;                      // its name in the store
    const TScaleOption* Option = nullptr;  // the option, for TStoredItem::Option
    // An integer, a Boolean as 1 or 0, or a folder (empty when not stored).
    std::variant<int32_t, std::string> Value{};
};

// The values in order up to the first one that is missing or of the wrong
// type.
std::vector<TStoredValue> ReadStoredSettings(const TSettingsKey& Key);

// Everything the window writes.
struct TStoredSettings {
    int32_t Left = 0;
    int32_t Top = 0;
    // The normal place and size, also while the window is maximized.
    int32_t Height = 0;  // frame included
    int32_t Width = 0;   // frame included
    int32_t FileListWidth = 0;
    TScaleOptions Options;  // those with a stored name are written
    std::string Dir;
    std::string OutputDir;  // the folder of every result; empty for each format's subfolder of Dir
    bool SkipExisting = false;  // a result newer than its picture is left as it is
    bool Maximized = false;     // the window opens maximized, over its normal place and size
};

// Writes every value, in order.
void WriteStoredSettings(TSettingsKey& Key, const TStoredSettings& Settings);
