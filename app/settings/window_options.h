// The scaling options the window would start with, taken from its stored
// settings: the box, "Center", "Fit", "Filter", side priority, sharpness,
// "Gray", "Flip", "Flop", "JPG" and quality. What was not stored, or came
// after the first value that could not be read, keeps its first-run default.
#pragma once

#include "app/geometry.h"
#include "app/settings/stored_settings.h"

TScaleOptions WindowOptions(const TStoredSettings& Stored);

// The options kept by the window program named WindowProgram, whose settings
// key follows its name; the first-run defaults when it kept none.
TScaleOptions StoredWindowOptions(const std::string& WindowProgram);
