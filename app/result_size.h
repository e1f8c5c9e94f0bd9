// The sizes a render may reach: a result buffer whose pixel memory would
// reach 2^31 bytes is refused before anything is allocated.
#pragma once

#include <cstdint>

#include "app/geometry.h"

// Raises EPictureTooLarge, naming the size and what to change, when a result
// buffer of Width x Height pixels could not be held.
void CheckBufferSize(int64_t Width, int64_t Height);

// Refuses a source of Width x Height pixels (both positive) whose result
// under Options could not be held.
void CheckResultSize(int Width, int Height, const TScaleOptions& Options);
