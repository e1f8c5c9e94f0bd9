// A transparent pixel laid over the background colour, as every reader of a
// format with transparency lays it.
#pragma once

#include <cstdint>

// Channel C of 8 bits laid over the background's channel B with alpha A (0
// transparent to 255 opaque): (C * A + B * (255 - A)) / 255 rounded to the
// nearest integer (255 is odd, so no mix lies half way).
constexpr uint8_t OverBackground(uint32_t C, uint32_t A, uint32_t B)
{
    return uint8_t((C * A + B * (255 - A) + 127) / 255);
}
