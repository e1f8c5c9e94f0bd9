// The scaling options the window would start with: those that it stores
// taken from its stored settings. What is not stored, or came after the first
// value that could not be read, keeps its first-run default.
#pragma once

#include "app/settings/stored_settings.h"

// Stored: the values as read, in the store's order.
TScaleOptions WindowOptions(const std::vector<TStoredValue>& Stored);

// The options kept by the window program named WindowProgram, whose settings
// key follows its name; the first-run defaults when it kept none.
TScaleOptions StoredWindowOptions(const std::string& WindowProgram);
