#include "pixel/filtered_resize.h"

#include <new>

#include "pixel/errors.h"

void FilteredResizeWith(const TFilterPasses& Passes, const TFastBmp& Source, TFastBmp& Dest,
                        TFilterFunction Filter, float Support)
{
    if (Dest.Width() == 0 || Dest.Height() == 0)
        return;
    // Rows first into a work buffer of Dest's width and Source's height,
    // then columns into Dest. Each tap list lives only as long as its pass.
    TFastBmp Work = TFastBmp::CreateBlank(Dest.Width(), Source.Height());
    try {
        Passes.Horizontal(Source, Work, BuildTaps(Dest.Width(), Source.Width(), Filter, Support));
        Passes.Vertical(Work, Dest, BuildTaps(Dest.Height(), Source.Height(), Filter, Support));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

void TFastBmp::FilteredResize(TFastBmp& Dest, TFilterFunction Filter, float Support) const
{
    FilteredResizeWith(PassesFor(EngineCpuLevel()), *this, Dest, Filter, Support);
}
