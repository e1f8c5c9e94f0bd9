// FilteredResize split into its two passes, so that the reference version and
// the fast ones can run side by side (the tests hold them to each other).
#pragma once

#include <vector>

#include "pixel/cpu_level.h"
#include "pixel/fast_bmp.h"
#include "pixel/taps.h"
#include "pixel/thread_pool.h"

// The rows First .. Last - 1 of a pass's output.
struct TPassRows {
    int First;
    int Last;
};

// One pass: Out's pixels from In's through one tap list per output column
// (horizontal: Out(i, y) from In(Index, y) with Taps[i]) or per output row
// (vertical: Out(k, i) from In(k, Index) with Taps[i]), on Out's Rows only.
// Every output row depends on In alone, so a pass can be shared among
// threads by its rows.
using TFilterPass = void (*)(const TFastBmp& In, TFastBmp& Out, const std::vector<TTapList>& Taps, TPassRows Rows);

struct TFilterPasses {
    TFilterPass Horizontal;
    TFilterPass Vertical;
};

// The reference: every step in extended precision, one pixel after the other.
extern const TFilterPasses ReferencePasses;
// The same results in double precision, one pixel or row after the other.
extern const TFilterPasses PortablePasses;
// The same results with AVX2 and with AVX-512 (F, BW, VL); only where the
// processor has them.
extern const TFilterPasses Avx2Passes;
extern const TFilterPasses Avx512Passes;

// The passes of Level: the reference, the portable, the AVX2 or the AVX-512
// ones. The processor must run Level.
const TFilterPasses& PassesFor(TCpuLevel Level);

// FilteredResize of Source into Dest with the given passes, each shared by
// its rows among the threads of Pool.
void FilteredResizeWith(const TFilterPasses& Passes, TThreadPool& Pool, const TFastBmp& Source, TFastBmp& Dest,
                        TFilterFunction Filter, float Support);

// The reference version of TFastBmp::FilteredResize, on one thread.
void FilteredResizeReference(const TFastBmp& Source, TFastBmp& Dest, TFilterFunction Filter, float Support);
