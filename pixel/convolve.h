// Convolve on a chosen pool, so that its threaded pass can be held to the
// one-thread pass.
#pragma once

#include <algorithm>

#include "pixel/fast_bmp.h"
#include "pixel/in_place_rows.h"
#include "pixel/thread_pool.h"

// TFastBmp::Convolve on B with the threads of Pool.
void ConvolveWith(TThreadPool& Pool, TFastBmp& B, int Distance, int UpperLeft, int UpperRight, int LowerLeft,
                  int LowerRight, int Middle);

// The rows Convolve's taps read from row Y: Distance rows up and down,
// clamped to the picture of Height rows.
inline TTapRows ConvolveTapRows(int Y, int Distance, int Height)
{
    return TTapRows{std::max(Y - Distance, 0), std::min(Y + Distance, Height - 1)};
}
