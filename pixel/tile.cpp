#include "pixel/fast_bmp.h"

#include <algorithm>
#include <cstring>

// Dest's pixel (x, y) becomes this buffer's pixel (x mod Width, y mod Height).
// The first Height rows of Dest are built from this buffer's rows; every
// later row repeats the Dest row Height rows above it. Dest's gaps stay as
// they are. An empty buffer has nothing to repeat and leaves Dest unchanged.
void TFastBmp::Tile(TFastBmp& Dest) const
{
    const int DW = Dest.FWidth;
    const int DH = Dest.FHeight;
    if (DW == 0 || DH == 0 || FWidth == 0 || FHeight == 0)
        return;
    const size_t RowBytes = size_t(DW) * 3;
    for (int DY = 0; DY < DH; ++DY) {
        TPixel* Out = Dest.Row(DY);
        if (DY >= FHeight) {
            std::memcpy(Out, Dest.Row(DY - FHeight), RowBytes);
            continue;
        }
        // One copy of the source row, then the row doubles itself: Done stays
        // a multiple of Width, so pixel Done + i repeats pixel i.
        const int First = std::min(DW, FWidth);
        std::memcpy(Out, Row(DY), size_t(First) * 3);
        for (int Done = First; Done < DW;) {
            const int Count = std::min(Done, DW - Done);
            std::memcpy(Out + Done, Out, size_t(Count) * 3);
            Done += Count;
        }
    }
}
