#include "pixel/fast_bmp.h"

#include <algorithm>

// The new pixel (x, y) is the old pixel (x, Height - 1 - y): rows exchanged in
// pairs from the outside in; an odd middle row stays where it is.
void TFastBmp::Flop()
{
    const size_t RowBytes = size_t(FWidth) * 3;
    for (int Y = 0; Y < FHeight / 2; ++Y) {
        uint8_t* A = reinterpret_cast<uint8_t*>(Row(Y));
        uint8_t* B = reinterpret_cast<uint8_t*>(Row(FHeight - 1 - Y));
        std::swap_ranges(A, A + RowBytes, B);
    }
}
