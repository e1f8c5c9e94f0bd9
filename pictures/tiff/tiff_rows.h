// The stored rows of a TIFF picture of interleaved samples, one after
// another from the top, whether the file keeps them in strips or in tiles.
#pragma once

#include <cstdint>

#include "pictures/pixel_memory.h"
#include "pictures/tiff/tiff_layout.h"

class TTiffSession;

class TTiffRows {
public:
    TTiffRows(const TTiffSession& Session, const TTiffLayout& Layout);

    // The next row's packed samples; raises EInvalidGraphic "The TIFF data
    // is damaged: ..." when it cannot be read.
    const uint8_t* Next();

private:
    // Reads the band of tiles that holds row FRow.
    void ReadBand();

    const TTiffSession& FSession;
    const TTiffLayout& FLayout;
    uint64_t FRowBytes = 0;
    uint32_t FRow = 0;
    // Tiled pictures: a band of whole tiles across, and one tile.
    uint32_t FTileWidth = 0;
    uint32_t FTileLength = 0;
    uint64_t FTileRowBytes = 0;
    uint32_t FBandTop = 0;
    TPixelMemory FBand;
    TPixelMemory FTile;
};
