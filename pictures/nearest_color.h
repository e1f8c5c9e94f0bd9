// The nearest colour of a colour table to a 24-bit pixel (squared distance
// in red, green and blue; of equal distances the lowest index wins), found
// without comparing every entry for every pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/bitmap.h"
#include "pixel/pixel.h"

class TNearestColor {
public:
    explicit TNearestColor(const std::vector<TRGBQuad>& Table);

    uint8_t Index(TPixel Pixel)
    {
        // Neighbouring pixels of a picture mostly repeat a few colours: a
        // colour found once is answered from a cache after that.
        const uint32_t Key = Pixel.ToInt();
        const uint32_t Slot = (Key * 0x9E3779B1u) >> (32 - CacheBits);
        if (FCacheKeys[Slot] != Key) {
            FCacheKeys[Slot] = Key;
            FCacheIndices[Slot] = Search(Pixel);
        }
        return FCacheIndices[Slot];
    }

    // Every entry compared: the plain search that Index must equal.
    static uint8_t SearchAll(const std::vector<TRGBQuad>& Table, TPixel Pixel);

private:
    // The colour cube is cut into 32 x 32 x 32 cells of 8 x 8 x 8 colours.
    // For each cell, built on first use, the entries that can be nearest to
    // some colour inside it: those whose least distance to the cell is no more
    // than the smallest greatest distance of any entry. They are kept in index
    // order, so ties resolve as in the plain search.
    static constexpr int CellBits = 3;
    static constexpr int CellsPerSide = 256 >> CellBits;
    void BuildCell(int Cell);
    uint8_t Search(TPixel Pixel);

    // Colours met before and their entries; a key of 2^32 - 1 is no colour.
    static constexpr int CacheBits = 16;

    std::vector<TRGBQuad> FTable;
    std::vector<int32_t> FCellStart;  // -1 until the cell is built
    std::vector<uint16_t> FCellCount;
    std::vector<uint8_t> FCandidates;
    std::vector<uint32_t> FCacheKeys;
    std::vector<uint8_t> FCacheIndices;
};
