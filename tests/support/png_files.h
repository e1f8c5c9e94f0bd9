// PNG files made chunk by chunk, for pictures no tool writes: palettes with
// partly transparent entries, damaged and truncated files, and files that
// claim far more pixels than they hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TPngChunk {
    std::string Type;  // four letters: "PLTE", "tRNS"
    std::vector<uint8_t> Data;
};

// Appends the chunk, its length before and its CRC after it.
void AppendPngChunk(std::vector<uint8_t>& File, const TPngChunk& Chunk);

// A PNG file of Width x Height pixels of Depth bits and ColorType (0 gray,
// 2 RGB, 3 palette, 4 gray and alpha, 6 RGB and alpha), not interlaced: the
// signature, the header, Chunks, Rows (each row's filter byte and samples)
// compressed into one image data chunk, and the end chunk.
std::vector<uint8_t> MakePng(int Width, int Height, int Depth, int ColorType, const std::vector<TPngChunk>& Chunks,
                             const std::vector<uint8_t>& Rows);

// The signature, the header of a 2x2 gray picture and the end chunk.
std::vector<uint8_t> PngWithoutImageData();

// Makes File, a PNG file, claim Width x Height pixels: its header's fields
// and CRC rewritten.
void SetPngSize(std::vector<uint8_t>& File, uint32_t Width, uint32_t Height);

// An 8-bit gray PNG of Width x Height zeros (Height a multiple of 100) in a
// few bytes per row: one compressed block of 100 rows, repeated.
std::vector<uint8_t> PngOfZeros(int Width, int Height);
