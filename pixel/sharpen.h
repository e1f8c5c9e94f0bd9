// Sharpen at a chosen instruction-set level, so that its AVX2 path can be
// held to the plain one.
#pragma once

#include "pixel/cpu_level.h"
#include "pixel/fast_bmp.h"

// TFastBmp::Sharpen on B with the paths of Level, which the processor must run.
void SharpenWith(TCpuLevel Level, TFastBmp& B, int Amount);
