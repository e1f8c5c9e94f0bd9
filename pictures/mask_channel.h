// One colour channel of a 16- or 32-bit pixel, given by its mask, and its
// scaling to and from 0..255 (rounded to nearest, so a value read and written
// back is unchanged for channels of up to 8 bits).
#pragma once

#include <bit>
#include <cstdint>

struct TMaskChannel {
    explicit TMaskChannel(uint32_t ChannelMask)
        : Mask(ChannelMask), Shift(ChannelMask ? std::countr_zero(ChannelMask) : 0), Max(ChannelMask >> Shift)
    {
    }

    uint8_t Read(uint32_t Pixel) const
    {
        if (Max == 0)
            return 0;
        const uint64_t Value = (Pixel & Mask) >> Shift;
        return uint8_t((Value * 255 + Max / 2) / Max);
    }

    uint32_t Write(uint8_t Channel) const { return uint32_t(((uint64_t(Channel) * Max + 127) / 255) << Shift) & Mask; }

    uint32_t Mask;
    int Shift;
    uint32_t Max;
};
