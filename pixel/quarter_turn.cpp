#include "pixel/quarter_turn.h"

#include <algorithm>

namespace {

// The source is walked in square tiles, so that the rows of the new buffer
// that one tile writes stay in the cache while the tile is copied.
constexpr int TileSide = 64;

}  // namespace

TFastBmp QuarterTurn(const TFastBmp& Source, TTurn Turn)
{
    const int W = Source.Width();
    const int H = Source.Height();
    TFastBmp Turned = TFastBmp::CreateBlank(H, W);
    for (int Y0 = 0; Y0 < H; Y0 += TileSide) {
        const int Y1 = std::min(H, Y0 + TileSide);
        for (int X0 = 0; X0 < W; X0 += TileSide) {
            const int X1 = std::min(W, X0 + TileSide);
            for (int Y = Y0; Y < Y1; ++Y) {
                const TPixel* In = Source.Row(Y);
                if (Turn == TTurn::Clockwise) {
                    // Old row y lands in new column H - 1 - y, new row x.
                    for (int X = X0; X < X1; ++X)
                        Turned.Row(X)[H - 1 - Y] = In[X];
                } else {
                    // Old row y lands in new column y, new row W - 1 - x.
                    for (int X = X0; X < X1; ++X)
                        Turned.Row(W - 1 - X)[Y] = In[X];
                }
            }
        }
    }
    return Turned;
}
