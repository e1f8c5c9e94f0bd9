#include "pixel/fast_bmp.h"
#include "pixel/random.h"

// Each pixel takes the pixel of a snapshot at a random offset of at most
// Amount - 1 columns and rows; an offset that leaves the picture keeps the
// pixel. Columns outer, rows inner, three draws per pixel in the order r, dx,
// dy, whether or not the pixel changes, so the generator's sequence is fixed.
void TFastBmp::Spray(int Amount)
{
    const int W = FWidth;
    const int H = FHeight;
    if (W == 0 || H == 0)
        return;
    const TFastBmp Snapshot = CreateCopy(*this);
    for (int X = 0; X < W; ++X)
        for (int Y = 0; Y < H; ++Y) {
            const int R = Random(Amount);
            const int SX = X + R - Random(2 * R);
            const int SY = Y + R - Random(2 * R);
            if (SX >= 0 && SX < W && SY >= 0 && SY < H)
                SetPixel(X, Y, Snapshot.GetPixel(SX, SY));
        }
}
