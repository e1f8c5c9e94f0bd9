// Expanding run-length coded BMP pixels (8 or 4 bits per colour index).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pictures/bitmap.h"

// Expands Data into Into, a 24-bit bitmap of the picture's size whose pixels
// are 0: coded rows go bottom row first (top row first when TopDown). Pixels
// the codes skip or never reach stay black, as do indices past Table; codes
// that point outside the picture are cut off, and the data ending early ends
// the picture there.
void ExpandRle(std::span<const uint8_t> Data, int BitsPerIndex, const std::vector<TRGBQuad>& Table, bool TopDown,
               TBitmap& Into);
