#include "pixel/fast_bmp.h"

#include <algorithm>

// The new pixel (x, y) is the old pixel (Width - 1 - x, y).
void TFastBmp::Flip()
{
    for (int Y = 0; Y < FHeight; ++Y)
        std::reverse(Row(Y), Row(Y) + FWidth);
}
