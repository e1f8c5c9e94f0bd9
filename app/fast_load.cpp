/*
 * Gives the least size a fast-loaded JPEG may be decoded at: the chain's resize buffer for the
 * upright source, each side times seven halves rounded up, with the sides swapped back to stored
 * order when turned.
 */
#include "app/fast_load.h"

#include <cstdint>
#include <utility>

namespace {

int WithMargin(int Side)
{
    // Computed in 64 bits so that large sides do not overflow: 301 gives (2107 + 1) / 2 = 1054.
    const int64_t Least =
        (int64_t(Side) * FastLoadMarginNumerator + FastLoadMarginDenominator - 1) / FastLoadMarginDenominator;
    return Least > INT32_MAX ? INT32_MAX : int(Least);
}

}  // namespace

TLeastSize FastLoadLeastSize(int Width, int Height, bool Turned, const TScaleOptions& Options)
{
    if (!Options.FastLoad || Options.Tile || Width <= 0 || Height <= 0)
        return {};
    const TTargetGeometry Geometry = SourceGeometry(double(Width) / double(Height), Width, Height, Options);
    const TDestinationSize Size = DestinationSize(Geometry, Options);
    TLeastSize Least{WithMargin(Size.Width), WithMargin(Size.Height)};
    if (Turned)
        std::swap(Least.Width, Least.Height);
    return Least;
}
