#include "pixel/fast_bmp.h"

// Pushes each pixel away from the mean of its four diagonal neighbours at
// distance Amount: the neighbours weigh 1, the pixel -10, the sum -6.
void TFastBmp::Sharpen(int Amount)
{
    Convolve(Amount, 1, 1, 1, 1, -10);
}
