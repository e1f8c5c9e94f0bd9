#include "pixel/fast_bmp.h"
#include "pixel/quarter_turn.h"

// The buffer takes over the turned picture's memory and row table; the
// object itself stays the same for its users. When the turned picture cannot
// be made, the buffer is left as it was.
void TFastBmp::RotateCW()
{
    *this = QuarterTurn(*this, TTurn::Clockwise);
}
