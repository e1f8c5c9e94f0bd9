// GIF files made byte by byte, for the cases no encoder writes: a screen of
// any size, a picture whose coded data is only clear codes, thousands of
// frames, a file without colour table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gif_bytes {

using TBytes = std::vector<uint8_t>;

// "GIF89a", a logical screen of Width x Height and a global table of two
// colours, black and white.
TBytes Head(int Width, int Height);
// A picture's descriptor (no table of its own, not interlaced) and its code
// size 2.
TBytes Descriptor(int Left, int Top, int Width, int Height);
// The coded data of one pixel of colour 0: clear code, 0, end code, in one
// block and the block of length 0 that ends the data.
TBytes OnePixelData();
// CodedBytes of clear codes of code size 2, in blocks of 255 bytes, without
// the block that ends the data.
TBytes ClearCodes(size_t CodedBytes);
// Coded data of code size 2 giving at least Pixels pixels of colour 0 in
// the fewest bytes LZW allows: each code one pixel longer than the one before
// until the code table is full (8 million pixels in 6 KB), then the longest
// code over and over (4091 pixels in 12 bits); then the end code, in blocks
// of 255 bytes and the block of length 0.
TBytes LongestRuns(uint64_t Pixels);
// Coded data of code size 2 giving Pixels pixels of colour 0, each after a
// clear code, then the end code; in blocks as above.
TBytes ClearBeforeEachPixel(uint64_t Pixels);
// A file of a screen of 1 x 1 and Frames pictures of one pixel each.
TBytes Frames(int Frames);
// Places Value at At of File, low byte first.
void PutWord(TBytes& File, size_t At, unsigned Value);

}  // namespace gif_bytes
