// The scaling options and output the window would start with: those that it
// stores taken from its stored settings. What is not stored, or came after the first
// value that could not be read, keeps its first-run default.
#pragma once

#include "app/settings/stored_settings.h"

// What the window keeps of a run: the scaling options and where the results go.
struct TWindowSettings {
    TScaleOptions Options;
    std::string OutputDir;      // empty for each format's subfolder of the picture's folder
    bool SkipExisting = false;  // a result newer than its picture is left as it is
};

// Stored: the values as read, in the store's order.
TWindowSettings WindowSettings(const std::vector<TStoredValue>& Stored);

// The settings kept by the window program named WindowProgram, whose settings
// key follows its name; the first-run defaults when it kept none.
TWindowSettings StoredWindowSettings(const std::string& WindowProgram);
