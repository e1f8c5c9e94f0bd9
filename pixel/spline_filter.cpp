#include "pixel/spline_filter.h"

#include <cmath>

float SplineFilter(float Value)
{
    // The constants are the extended-precision values nearest to two thirds
    // and one sixth; every intermediate is extended, only the result is single.
    constexpr long double TwoThirds = 2.0L / 3.0L;
    constexpr long double OneSixth = 1.0L / 6.0L;
    const float V = std::fabs(Value);
    if (V < 1.0f) {
        const float T = float(static_cast<long double>(V) * V);
        return float((0.5L * T) * V - T + TwoThirds);
    }
    if (V < 2.0f) {
        const float U = float(2.0L - V);
        return float((static_cast<long double>(U) * U) * OneSixth * U);
    }
    return 0.0f;
}
