// TIFF files made byte by byte, for the cases no writer makes: a header
// claiming any size over a few bytes of data, a strip claiming more bytes
// than any file holds, a chain of thousands of directories.
#pragma once

#include <cstdint>
#include <vector>

namespace tiff_bytes {

using TBytes = std::vector<uint8_t>;

// A little-endian TIFF file of one page of 8-bit gray, Width x Height
// pixels in one strip: the header, the directory, then Data, which the
// directory says holds StripBytes bytes coded with Compression (1 none,
// 5 LZW, 8 Deflate).
TBytes Gray(uint32_t Width, uint32_t Height, uint16_t Compression, const TBytes& Data, uint32_t StripBytes);
// A little-endian TIFF file of Pages pages of one gray pixel each, their
// directories chained one after another, all pointing at the same pixel.
TBytes Pages(uint32_t Pages);

}  // namespace tiff_bytes
