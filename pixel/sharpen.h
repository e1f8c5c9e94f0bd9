// Sharpen at a chosen instruction-set level and on a chosen pool, so that its
// AVX2 path and its threaded pass can be held to the reference one-thread pass,
// the general convolution.
#pragma once

#include "pixel/cpu_level.h"
#include "pixel/fast_bmp.h"
#include "pixel/thread_pool.h"

// TFastBmp::Sharpen on B with the paths of Level, which the processor must
// run, and the threads of Pool.
void SharpenWith(TCpuLevel Level, TThreadPool& Pool, TFastBmp& B, int Amount);
