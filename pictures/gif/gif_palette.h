// The colour table of a GIF file's 8-bit bitmap, and the entry that shows
// the background colour: transparent pixels and the screen around (or below
// the missing rows of) the first picture.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <gif_lib.h>

#include "pictures/bitmap.h"

struct TGifPalette {
    std::vector<TRGBQuad> Table;
    // The entry painted in the background colour; none when no pixel needs it.
    std::optional<uint8_t> Background;
};

// Colors: the picture's table (its own, else the global one), or empty for a
// file with neither; Used: which indexes its visible pixels hold;
// Transparent: the graphic control extension's transparent index; Fill:
// whether some pixels of the bitmap lie outside the picture's pixels read.
//
// The table is the file's, grown with black entries to reach every index the
// pixels use. Without a table the indexes are shown as a gray ramp from black
// to white over the smallest power of two above the highest index used -
// black and white for two-colour data - so that distinct indexes stay
// distinct and the picture's shapes show.
//
// The background entry is the transparent index when there is one; else,
// when Fill, the first unused index past the table, or else the first unused
// one in it (no pixel shows its colour); its colour becomes Background
// (0xRRGGBB). Should all 256 be in use, the table's colour nearest to
// Background shows it instead, as the bitmap keeps 8 bits.
TGifPalette MakeGifPalette(std::span<const GifColorType> Colors, const std::array<bool, 256>& Used,
                           std::optional<int> Transparent, bool Fill, uint32_t Background);
