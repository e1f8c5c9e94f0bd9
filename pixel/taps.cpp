#include "pixel/taps.h"

#include <algorithm>
#include <cmath>

namespace {

// Folds a position outside the source back into it: position -1 reads pixel 1
// (the first pixel is not repeated), position N reads pixel N - 1 (the last
// one is). A window wider than the whole source still lands outside after
// folding; such a tap reads the nearest edge pixel.
int32_t Mirror(long long J, int N)
{
    const long long M = J < 0 ? -J : J >= N ? 2LL * N - 1 - J : J;
    return int32_t(std::clamp<long long>(M, 0, N - 1));
}

void Append(TTapList& List, long long J, int N, float Weight)
{
    if (Weight != 0.0f)
        List.push_back(TTap{Mirror(J, N), Weight});
}

// Shrinking: the filter is widened by 1 / Scale and lowered by Scale, so the
// window spans 2 * Support / Scale source pixels.
void BuildShrinking(std::vector<TTapList>& Lists, float Scale, int N, TFilterFunction Filter, float Support)
{
    const float Radius = float(Support / static_cast<long double>(Scale));
    const float Stretch = float(1.0L / Scale);
    for (size_t I = 0; I < Lists.size(); ++I) {
        const float Pos = float(static_cast<long double>(I) / Scale);
        const long long Left = std::llrint(static_cast<long double>(Pos) - Radius);
        const long long Right = std::llrint(static_cast<long double>(Pos) + Radius);
        for (long long J = Left; J <= Right; ++J) {
            const float Arg = float((Pos - static_cast<long double>(J)) / Stretch);
            Append(Lists[I], J, N, float(Filter(Arg) / static_cast<long double>(Stretch)));
        }
    }
}

void BuildEnlarging(std::vector<TTapList>& Lists, float Scale, int N, TFilterFunction Filter, float Support)
{
    for (size_t I = 0; I < Lists.size(); ++I) {
        const float Pos = float(static_cast<long double>(I) / Scale);
        const long long Left = std::llrint(static_cast<long double>(Pos) - Support);
        const long long Right = std::llrint(static_cast<long double>(Pos) + Support);
        for (long long J = Left; J <= Right; ++J)
            Append(Lists[I], J, N, Filter(float(Pos - static_cast<long double>(J))));
    }
}

// A single destination pixel from N > 1 source pixels has no corner-aligned
// scale (it would be 0). It takes a filtered average of the whole source
// instead: the filter is centred on the source's centre, (N - 1) / 2, and
// stretched so that its support reaches exactly the outer edges of the first
// and last pixel (Stretch = N / (2 * Support)); every source pixel is read
// once and the weights are divided by their sum, so a flat source stays flat.
TTapList WholeSourceTaps(int N, TFilterFunction Filter, float Support)
{
    const float Stretch = float(N / (2.0L * Support));
    const long double Centre = (N - 1) / 2.0L;
    std::vector<float> Raw(static_cast<size_t>(N));
    long double Sum = 0;
    for (int J = 0; J < N; ++J) {
        Raw[size_t(J)] = Filter(float((Centre - J) / Stretch));
        Sum += Raw[size_t(J)];
    }
    TTapList List;
    for (int J = 0; J < N; ++J)
        Append(List, J, N, float(Raw[size_t(J)] / Sum));
    return List;
}

}  // namespace

std::vector<TTapList> BuildTaps(int DestLength, int SourceLength, TFilterFunction Filter, float Support)
{
    std::vector<TTapList> Lists(static_cast<size_t>(DestLength));
    if (DestLength == 1 && SourceLength > 1) {
        Lists[0] = WholeSourceTaps(SourceLength, Filter, Support);
        return Lists;
    }
    // Corner-aligned: the centres of the first and last destination pixels
    // fall on the first and last source pixels.
    const float Scale = SourceLength == 1
                            ? float(DestLength)
                            : float(static_cast<long double>(DestLength - 1) / (SourceLength - 1));
    if (Scale < 1.0f)
        BuildShrinking(Lists, Scale, SourceLength, Filter, Support);
    else
        BuildEnlarging(Lists, Scale, SourceLength, Filter, Support);
    return Lists;
}
