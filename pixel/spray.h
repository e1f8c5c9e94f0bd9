// Spray on a chosen pool, and the reference column-by-column Spray it is held
// to.
#pragma once

#include "pixel/fast_bmp.h"
#include "pixel/thread_pool.h"

// TFastBmp::Spray on B with the threads of Pool, drawing from Generator.
void SprayWith(TThreadPool& Pool, TFastBmp& B, int Amount, uint32_t& Generator);

// The reference, which the reference level runs: one pixel after the other
// in the order of the draws from Generator.
void SprayReference(TFastBmp& B, int Amount, uint32_t& Generator);
