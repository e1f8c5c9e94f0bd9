// The number of items a HEIF file declares, read from its boxes before
// libheif reads them: libheif's reading takes time that grows with the
// square of the number of items.
#pragma once

#include <cstdint>
#include <span>

// The most items a file may declare. A phone's photo holds under a hundred
// (the tiles of its picture, a thumbnail, Exif data, depth and gain maps),
// a burst a few hundred; libheif reads 3000 in a few tenths of a second.
inline constexpr uint32_t MaxHeifItems = 3000;

// The entry count of the item information box ('iinf') in the file's
// top-level 'meta' box, 0 where Bytes hold neither (libheif then tells what
// is wrong).
uint32_t CountHeifItems(std::span<const uint8_t> Bytes);
