/*
 * Evaluates the extended-precision sum, rounded by lrint in the current rounding mode.
 */
#include "pixel/luminance.h"

#include <cmath>

uint8_t ExtendedLuminance(uint8_t R, uint8_t G, uint8_t B)
{
    const long double Sum = ((long double)R * 0.3L + (long double)G * 0.59L) + (long double)B * 0.11L;
    return uint8_t(std::lrint(Sum));
}
