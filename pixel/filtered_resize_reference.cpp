// The reference passes of FilteredResize.
#include "pixel/filter_accumulate.h"
#include "pixel/filtered_resize.h"

namespace {

void HorizontalReference(const TFastBmp& In, TFastBmp& Out, const std::vector<TTapList>& Taps, TPassRows Rows)
{
    for (int Y = Rows.First; Y < Rows.Last; ++Y) {
        const TPixel* Source = In.Row(Y);
        TPixel* Line = Out.Row(Y);
        for (size_t I = 0; I < Taps.size(); ++I)
            Line[I] = AccumulatePixel(Taps[I], [Source](int32_t Index) { return Source[Index]; });
    }
}

void VerticalReference(const TFastBmp& In, TFastBmp& Out, const std::vector<TTapList>& Taps, TPassRows Rows)
{
    for (int K = 0; K < Out.Width(); ++K)
        for (size_t I = size_t(Rows.First); I < size_t(Rows.Last); ++I)
            Out.Row(int(I))[K] = AccumulatePixel(Taps[I], [&In, K](int32_t Index) { return In.Row(Index)[K]; });
}

}  // namespace

// The passes the fast passes must match byte for byte, and the ones they fall back to.
const TFilterPasses ReferencePasses{HorizontalReference, VerticalReference};

// Resizes through FilteredResizeWith with the reference passes and a one-thread pool.
void FilteredResizeReference(const TFastBmp& Source, TFastBmp& Dest, TFilterFunction Filter, float Support)
{
    TThreadPool OneThread(1, 1);
    FilteredResizeWith(ReferencePasses, OneThread, Source, Dest, Filter, Support);
}
