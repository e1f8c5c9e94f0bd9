#include "app/geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

// Round to the nearest integer, ties to even, of a value computed in x87
// extended precision: rounding the quotient to double first gives another
// side in some cases (3 / 0.4 is just below 7.5 here, exactly 7.5 in double).
// Results are never negative; one past the 32-bit range is held at its end.
int RoundSide(long double Value)
{
    if (Value >= (long double)INT_MAX)
        return INT_MAX;
    return int(std::llrint(Value));
}

}  // namespace

TTargetGeometry ComputeGeometry(double SourceAspect, int BoxWidth, int BoxHeight, int SidePriority)
{
    const double BoxAspect = double(BoxWidth) / double(BoxHeight);
    const auto WidthFromHeight = [&] { return RoundSide((long double)SourceAspect * BoxHeight); };
    const auto HeightFromWidth = [&] { return RoundSide(BoxWidth / (long double)SourceAspect); };

    TTargetGeometry G;
    G.ResultWidth = BoxWidth;
    G.ResultHeight = BoxHeight;
    switch (SidePriority) {
    case 0: // "N": the whole source fits inside the box
        if (SourceAspect > BoxAspect)
            G.ResultHeight = HeightFromWidth();
        else
            G.ResultWidth = WidthFromHeight();
        break;
    case 1: // "M": the source covers the box
        if (SourceAspect >= BoxAspect)
            G.ResultWidth = WidthFromHeight();
        else
            G.ResultHeight = HeightFromWidth();
        break;
    case 2: // "X": the width matches
        G.ResultHeight = HeightFromWidth();
        break;
    case 3: // "Y": the height matches
        G.ResultWidth = WidthFromHeight();
        break;
    default: // none chosen: the source is stretched to the box
        break;
    }
    // Integer division truncates toward zero: -1 / 2 is 0.
    G.OffsetX = (BoxWidth - G.ResultWidth) / 2;
    G.OffsetY = (BoxHeight - G.ResultHeight) / 2;
    return G;
}

TTargetGeometry SourceGeometry(double SourceAspect, int SourceWidth, int SourceHeight, const TScaleOptions& Options)
{
    TTargetGeometry G = ComputeGeometry(SourceAspect, Options.BoxWidth, Options.BoxHeight, Options.SidePriority);
    if (!Options.ShrinkOnly || Options.Tile)
        return G;
    if (Options.Fit) {
        G.ResultWidth = std::min(Options.BoxWidth, SourceWidth);
        G.ResultHeight = std::min(Options.BoxHeight, SourceHeight);
    } else if (G.ResultWidth > SourceWidth || G.ResultHeight > SourceHeight) {
        G.ResultWidth = SourceWidth;
        G.ResultHeight = SourceHeight;
    } else {
        return G;
    }
    G.OffsetX = (Options.BoxWidth - G.ResultWidth) / 2;
    G.OffsetY = (Options.BoxHeight - G.ResultHeight) / 2;
    return G;
}

TDestinationSize DestinationSize(const TTargetGeometry& Geometry, const TScaleOptions& Options)
{
    if (Options.Tile || (Options.Fit && !Options.ShrinkOnly))
        return {Options.BoxWidth, Options.BoxHeight};
    return {Geometry.ResultWidth, Geometry.ResultHeight};
}

void ApplyOverrides(TTargetGeometry& Geometry, const TScaleOptions& Options)
{
    if (Options.Fit || Options.Tile) {
        Geometry.OffsetX = 0;
        Geometry.OffsetY = 0;
    }
}

void AdjustForQuarterTurn(TTargetGeometry& Geometry, const TScaleOptions& Options, int TurnedWidth,
                          int TurnedHeight)
{
    Geometry.OffsetX = (Options.BoxWidth - TurnedWidth) / 2;
    Geometry.OffsetY = (Options.BoxHeight - TurnedHeight) / 2;
    std::swap(Geometry.ResultWidth, Geometry.ResultHeight);
}

TOutputPlacement OutputPlacement(const TTargetGeometry& Geometry, const TScaleOptions& Options)
{
    if (Options.Center || Options.Fit)
        return {Options.BoxWidth, Options.BoxHeight, Geometry.OffsetX, Geometry.OffsetY};
    return {Geometry.ResultWidth, Geometry.ResultHeight, 0, 0};
}
