#include "pixel/fast_bmp.h"
#include "pixel/quarter_turn.h"

// See RotateCW: the same exchange of memory, turned the other way.
void TFastBmp::RotateCCW()
{
    *this = QuarterTurn(*this, TTurn::CounterClockwise);
}
