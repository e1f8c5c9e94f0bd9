// The values the main window keeps between runs, in the order in which they
// are read and written. Reading stops at the first value that cannot be read:
// the values before it are present, it and all after it are absent, and the
// window keeps its defaults for those.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/settings/settings_key.h"

struct TStoredSettings {
    std::optional<int32_t> Left;            // "X"
    std::optional<int32_t> Top;             // "Y"
    std::optional<int32_t> Height;          // "H", frame included
    std::optional<int32_t> Width;           // "W", frame included
    std::optional<int32_t> FileListWidth;   // "F"
    std::optional<bool> Jpg;                // "J"
    std::optional<int32_t> Quality;         // "Jq"
    std::optional<bool> Center;             // "Pc"
    std::optional<bool> Fit;                // "Pf"
    std::optional<bool> Flip;               // "Flip"
    std::optional<bool> Flop;               // "Flop"
    std::optional<bool> Gray;               // "Gray"
    std::optional<int32_t> SidePriority;    // "Sp"
    std::optional<int32_t> Sharpness;       // "Sh"
    std::optional<bool> Filter;             // "Filter"
    std::optional<std::string> Dir;         // "Dir"; empty when not stored
    std::optional<int32_t> BoxWidth;        // "IW"
    std::optional<int32_t> BoxHeight;       // "IH"
};

// Reads the values in order until the first one that is missing or of the
// wrong type. Values are as stored; the controls that take them bring them
// into their ranges.
TStoredSettings ReadStoredSettings(const TSettingsKey& Key);

// Writes every value, in order. All fields must be present.
void WriteStoredSettings(TSettingsKey& Key, const TStoredSettings& Settings);
