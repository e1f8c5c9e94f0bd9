// Blur on a chosen pool, so that its threaded pass can be held to the
// one-thread pass.
#pragma once

#include "pixel/fast_bmp.h"
#include "pixel/thread_pool.h"

// TFastBmp::Blur on B with the threads of Pool.
void BlurWith(TThreadPool& Pool, TFastBmp& B, int Amount);
