#include "pixel/filtered_resize.h"

#include <algorithm>
#include <new>

#include "pixel/engine_threads.h"
#include "pixel/errors.h"
#include "pixel/filtered_resize_fast.h"

namespace {

// Pass over all of Out's rows, in bands of whole groups of the vector passes'
// KernelRows rows, one band per thread. Each tap list serves Uses output
// pixels; the work counts four taps as one pixel, about what a pixel of the
// other operations costs.
void RunPass(TFilterPass Pass, TThreadPool& Pool, const TFastBmp& In, TFastBmp& Out, const std::vector<TTapList>& Taps,
             int Uses)
{
    int64_t TapCount = 0;
    for (const TTapList& List : Taps)
        TapCount += int64_t(List.size());
    const int Rows = Out.Height();
    const int Groups = (Rows + KernelRows - 1) / KernelRows;
    const int Bands = Pool.PartsFor(TapCount * Uses / 4, Groups);
    Pool.Run(Bands, [&](int Band) {
        const int First = std::min(int(int64_t(Groups) * Band / Bands) * KernelRows, Rows);
        const int Last = std::min(int(int64_t(Groups) * (Band + 1) / Bands) * KernelRows, Rows);
        Pass(In, Out, Taps, TPassRows{First, Last});
    });
}

}  // namespace

void FilteredResizeWith(const TFilterPasses& Passes, TThreadPool& Pool, const TFastBmp& Source, TFastBmp& Dest,
                        TFilterFunction Filter, float Support)
{
    if (Dest.Width() == 0 || Dest.Height() == 0)
        return;
    // Rows first into a work buffer of Dest's width and Source's height,
    // then columns into Dest. Each tap list lives only as long as its pass.
    // The row pass writes every pixel of the work buffer.
    TFastBmp Work = TFastBmp::CreateUnset(Dest.Width(), Source.Height());
    try {
        RunPass(Passes.Horizontal, Pool, Source, Work, BuildTaps(Dest.Width(), Source.Width(), Filter, Support),
                Work.Height());
        RunPass(Passes.Vertical, Pool, Work, Dest, BuildTaps(Dest.Height(), Source.Height(), Filter, Support),
                Dest.Width());
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

void TFastBmp::FilteredResize(TFastBmp& Dest, TFilterFunction Filter, float Support) const
{
    FilteredResizeWith(PassesFor(EngineCpuLevel()), EnginePool(), *this, Dest, Filter, Support);
}
