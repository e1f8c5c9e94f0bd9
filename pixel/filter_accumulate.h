// The arithmetic of one FilteredResize pixel, as the reference defines it:
// single accumulators, each step evaluated in extended precision.
#pragma once

#include <cmath>
#include <cstdint>

#include "pixel/pixel.h"
#include "pixel/taps.h"

// Acc + Value * Weight, evaluated in extended precision and stored as single.
inline float AccumulateStep(float Acc, uint8_t Value, float Weight)
{
    return float(static_cast<long double>(Value) * Weight + Acc);
}

// An accumulator as a channel byte: clamped to 0 .. 255, rounded to nearest
// with ties to even.
inline uint8_t ChannelByte(float Acc)
{
    if (Acc > 255.0f)
        return 255;
    if (Acc < 0.0f)
        return 0;
    return uint8_t(std::nearbyint(Acc));
}

// One destination pixel from the taps of its list; PixelAt(Index) gives the
// source pixel a tap reads.
template <class TPixelAt>
TPixel AccumulatePixel(const TTapList& Taps, TPixelAt PixelAt)
{
    float B = 0.0f, G = 0.0f, R = 0.0f;
    for (const TTap& Tap : Taps) {
        const TPixel P = PixelAt(Tap.Index);
        B = AccumulateStep(B, P.B, Tap.Weight);
        G = AccumulateStep(G, P.G, Tap.Weight);
        R = AccumulateStep(R, P.R, Tap.Weight);
    }
    return TPixel{ChannelByte(B), ChannelByte(G), ChannelByte(R)};
}
