// The filter taps of FilteredResize: which source pixels feed a destination
// column (horizontal pass) or row (vertical pass), and with which weight.
#pragma once

#include <cstdint>
#include <vector>

#include "pixel/fast_bmp.h"

// One contribution of a source pixel to a destination pixel.
struct TTap {
    int32_t Index;  // source column or row, 0 .. N - 1
    float Weight;   // never 0
};

// The taps of one destination position, in ascending order of the
// (unmirrored) source position they were found at.
using TTapList = std::vector<TTap>;

// One tap list for each destination position 0 .. DestLength - 1 along an
// axis of SourceLength >= 1 source pixels, for Filter with Support.
std::vector<TTapList> BuildTaps(int DestLength, int SourceLength, TFilterFunction Filter, float Support);
