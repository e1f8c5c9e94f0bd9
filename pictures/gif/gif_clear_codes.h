// Where a GIF picture's coded data passes a number of clear codes. Each
// clear code costs giflib a pass over its whole code table, about 0.4
// microseconds, and needs no more than 3 bits: data made of little else
// would cost seconds per megabyte. The data is walked ahead of decoding,
// code by code, as giflib reads it - the code width growing with the table
// and starting over at each clear code - without decompressing anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The position of the block, in Bytes, that holds the clear code past the
// MostClearCodes-th of the coded data of code size CodeSize (2 to 8) whose
// first block begins at DataStart; SIZE_MAX when the data ends, or comes to
// its end code, before.
size_t ClearCodeStop(std::span<const uint8_t> Bytes, size_t DataStart, int CodeSize, uint64_t MostClearCodes);
