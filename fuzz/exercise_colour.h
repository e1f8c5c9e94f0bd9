// What the colour fuzzer does with one input, and the metadata fuzzer with
// every profile it reads: the bytes, taken as a colour profile, convert a few
// gray pixels to sRGB, or leave them exactly as they were with a warning.
// Bad data raises nothing; nothing may crash, leak or hang.
#pragma once

#include <cstdint>
#include <span>

#include "fuzz/require.h"
#include "pictures/colour/to_srgb.h"
#include "pixel/fast_bmp.h"

namespace KelvaneFuzz {

// Gray pixels, which a gray profile converts as an RGB one does.
inline TFastBmp GrayRamp()
{
    TFastBmp Pixels = TFastBmp::CreateBlank(8, 1);
    for (int X = 0; X < 8; ++X)
        Pixels.SetPixel(X, 0, TPixel{uint8_t(X * 36), uint8_t(X * 36), uint8_t(X * 36)});
    return Pixels;
}

inline void ExerciseProfile(std::span<const uint8_t> Profile)
{
    TFastBmp Pixels = GrayRamp();
    if (ConvertToSrgb(Pixels, Profile).empty())
        return;
    const TFastBmp Kept = GrayRamp();
    for (int X = 0; X < 8; ++X) {
        const TPixel A = Pixels.GetPixel(X, 0), B = Kept.GetPixel(X, 0);
        Require(A.B == B.B && A.G == B.G && A.R == B.R);
    }
}

}  // namespace KelvaneFuzz
