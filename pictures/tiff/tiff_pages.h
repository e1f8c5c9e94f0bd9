// The pages of a TIFF file: its chain of directories, counted.
#pragma once

#include <cstdint>
#include <span>

struct TTiffPages {
    uint32_t Count = 0;   // directories in the chain from the first
    bool Capped = false;  // the count stopped at its cap: there may be more
};

// Walks the chain of directories of the TIFF (or BigTIFF) file in Bytes by
// their offsets alone, none of their entries read. The walk ends at an
// offset of 0, at one outside the file or seen before (damage past the
// first page leaves the picture whole), or at MaxCountedPages.
TTiffPages CountTiffPages(std::span<const uint8_t> Bytes);

// Counting costs a few reads a directory, but a file of a few megabytes can
// chain a million of them; no scanner or archive comes near this many.
inline constexpr uint32_t MaxCountedPages = 10000;
