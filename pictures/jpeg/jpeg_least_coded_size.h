// What a JPEG header alone bounds: the fewest bytes of coded data that a
// whole picture can take (a file with less data than that cannot hold its
// picture), and the memory that decoding it takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

// Info has read the header up to the first scan. Gives 0 for arithmetic
// coding, which has no such bound.
uint64_t LeastCodedBytes(const jpeg_decompress_struct& Info);

// Info has read the header up to the first scan. The bytes decoding the
// picture sets aside: the bitmap (one byte a pixel for gray, three for
// colour), for a gray picture the 24-bit source buffer made from it, and for
// a file of several scans (progressive ones) libjpeg's buffer that holds
// every coefficient of the picture until the last scan, two bytes for each
// of the 64 of each 8x8 block. Calls into libjpeg: only from a step that
// has armed the error trap.
uint64_t DecodedBytes(const jpeg_decompress_struct& Info);
