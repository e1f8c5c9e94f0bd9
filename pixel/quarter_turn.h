// The work of RotateCW and RotateCCW: a new buffer of exchanged size holding
// the source turned by a quarter turn.
#pragma once

#include "pixel/fast_bmp.h"

enum class TTurn { Clockwise, CounterClockwise };

// Clockwise, the new pixel (x, y) is the old pixel (y, Height - 1 - x);
// counter-clockwise it is the old pixel (Width - 1 - y, x).
TFastBmp QuarterTurn(const TFastBmp& Source, TTurn Turn);
