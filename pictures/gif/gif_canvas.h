// Where a GIF file's first picture lands on the bitmap it is read into: the
// bitmap has the logical screen's size (the picture's own when the screen is
// 0 wide or high), and the picture lies at its offset, cut where it passes
// the screen's edges.
#pragma once

#include <cstdint>
#include <span>

struct TGifCanvas {
    int Width = 0;  // the bitmap
    int Height = 0;
    int Left = 0;  // the picture's corner on the logical screen
    int Top = 0;
    int FrameWidth = 0;  // the picture's own size
    int FrameHeight = 0;
    // The picture's columns and rows that fall on the bitmap: from column 0
    // and row 0 of the picture (offsets are never negative), VisibleWidth
    // and VisibleHeight of them.
    int VisibleWidth = 0;
    int VisibleHeight = 0;

    // The canvas of a screen of ScreenWidth x ScreenHeight and a first
    // picture of FrameWidth x FrameHeight at (Left, Top). Raises
    // EPictureTooLarge when the bitmap, or the picture as a buffer of the
    // engine, could not be held.
    static TGifCanvas Of(int ScreenWidth, int ScreenHeight, int Left, int Top, int FrameWidth, int FrameHeight);

    // Whether the picture's visible part leaves no pixel of the bitmap uncovered.
    bool Covered() const { return VisibleWidth == Width && VisibleHeight == Height; }
    // The memory reading it takes, as the JPEG reader counts it: the 8-bit
    // bitmap, the engine's 24-bit source buffer made from it, and one row of
    // the picture.
    uint64_t DecodedBytes() const;
};

// The canvas of the GIF data in Bytes, from its screen descriptor and its
// first picture's descriptor; raises as TGifBitmap::ReadExtent does.
TGifCanvas ReadGifCanvas(std::span<const uint8_t> Bytes);
