// One 24-bit pixel as it lies in a TFastBmp: blue, green, red.
#pragma once

#include <cstdint>

struct TPixel {
    uint8_t B;
    uint8_t G;
    uint8_t R;

    // In a 32-bit integer blue is bits 0-7, green 8-15 and red 16-23;
    // bits 24-31 are not part of the pixel.
    static constexpr TPixel FromInt(uint32_t Value)
    {
        return TPixel{uint8_t(Value), uint8_t(Value >> 8), uint8_t(Value >> 16)};
    }
    constexpr uint32_t ToInt() const { return uint32_t(B) | uint32_t(G) << 8 | uint32_t(R) << 16; }

    friend constexpr bool operator==(const TPixel&, const TPixel&) = default;
};
static_assert(sizeof(TPixel) == 3, "a pixel is exactly three bytes in memory");
