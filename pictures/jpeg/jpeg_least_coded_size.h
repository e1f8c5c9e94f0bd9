// The fewest bytes of coded data that a whole JPEG picture can take, from its
// header alone: a file with less data than that cannot hold its picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

// Info has read the header up to the first scan. Gives 0 for arithmetic
// coding, which has no such bound.
uint64_t LeastCodedBytes(const jpeg_decompress_struct& Info);
