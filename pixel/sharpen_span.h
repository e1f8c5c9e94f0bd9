// The fast inner part of Sharpen: a stretch of a row whose taps need no
// clamping and whose neighbour rows are other rows than its own, so that its
// pixels do not depend on each other.
#pragma once

#include <cstdint>

// Pixels 0 .. Count - 1 at Out (Count a multiple of 32), each channel
// (ul + ur + ll + lr - 10 m) / -6 truncated and clamped to 0..255, the taps
// Offset bytes to either side in the rows Upper and Lower (which point at the
// same column as Out). Needs AVX2.
void SharpenSpanAvx2(uint8_t* Out, const uint8_t* Upper, const uint8_t* Lower, int Offset, int Count);
