#include "pixel/orient.h"

// The transpose and the transverse are a quarter turn and a mirror: turned
// clockwise, the new pixel (x, y) is the old (y, Height - 1 - x), and
// mirrored left to right after it, the old (y, x); turned counter-clockwise
// and mirrored, the old (Width - 1 - y, Height - 1 - x).
void Orient(TFastBmp& B, int Orientation)
{
    switch (Orientation) {
    case 2:
        B.Flip();
        break;
    case 3:
        B.Flip();
        B.Flop();
        break;
    case 4:
        B.Flop();
        break;
    case 5:
        B.RotateCW();
        B.Flip();
        break;
    case 6:
        B.RotateCW();
        break;
    case 7:
        B.RotateCCW();
        B.Flip();
        break;
    case 8:
        B.RotateCCW();
        break;
    default:
        break;
    }
}
