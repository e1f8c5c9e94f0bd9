// The gray value of a colour: Round((R * 0.3 + G * 0.59) + B * 0.11), each
// product and sum in x87 extended precision, ties to even.
#pragma once

#include <cstdint>

// The defining evaluation, in long double with the extended constants
// nearest 0.3, 0.59 and 0.11.
uint8_t ExtendedLuminance(uint8_t R, uint8_t G, uint8_t B);

// The same value through integers. The extended sum differs from the exact
// (30R + 59G + 11B) / 100 by less than 10^-15, while any exact value that
// is not a half lies at least 0.01 from the nearest half: there the integer
// quotient rounded to nearest is the answer. Exact halves, about one colour
// in a hundred, fall on either side in extended precision and are evaluated
// that way.
inline uint8_t Luminance(uint8_t R, uint8_t G, uint8_t B)
{
    const unsigned Hundredths = 30u * R + 59u * G + 11u * B;
    if (Hundredths % 100u == 50u)
        return ExtendedLuminance(R, G, B);
    return uint8_t((Hundredths + 50u) / 100u);
}
