// An in-place pass over a picture's rows, top row first, in which a row's
// pixels read two other rows, those above as this pass has already changed
// them and those below as they were (Blur, Convolve, Sharpen). Such a pass
// cannot be cut into bands of rows, since every row depends on all rows above
// it through its upper row; it is cut into strips of columns instead, which
// go down the picture side by side, each starting a row only once the other
// strips have reached the point where that row's reads give what they give
// in the one-thread order.
#pragma once

#include <chrono>
#include <functional>

#include "pixel/thread_pool.h"

// The rows whose pixels row Y's taps read: any row of the picture,
// including Y itself.
struct TTapRows {
    int Upper;
    int Lower;
};

// How long a strip waits for another before the threads stop handing rows
// to each other and one of them finishes the pass alone (a row of a strip
// takes a few microseconds); they stop too when a strip, after twenty times
// this, has spent more than a quarter of its time waiting.
inline constexpr std::chrono::nanoseconds InPlacePatience = std::chrono::microseconds(50);

// The narrowest strip: each row of a strip costs the threads a hand-over,
// which a narrower strip would not repay.
inline constexpr int MinStripWidth = 32;

// The same result as Segment(Y, 0, Width) for Y = 0 .. Height - 1 in this
// order on one thread, with the rows shared among Pool's threads in strips of
// at least MinStripWidth columns. Segment(Y, From, To) computes and writes
// the pixels From .. To - 1 of row Y, left to right, reading the rows
// TapRows(Y) at any column. When neither tap row is Y itself, a pixel may
// read of row Y only itself; otherwise the row is done whole on one thread.
void RunInPlaceRows(TThreadPool& Pool, int Width, int Height, const std::function<TTapRows(int Y)>& TapRows,
                    const std::function<void(int Y, int From, int To)>& Segment,
                    std::chrono::nanoseconds Patience = InPlacePatience);
