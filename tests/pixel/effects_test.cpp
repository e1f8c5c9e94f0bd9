// What every in-place effect keeps: the buffer's size and every gap byte.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "pixel/fast_bmp.h"
#include "pixel/random.h"
#include "tests/pixel/gray_pictures.h"

namespace {

TEST(Effects, KeepTheSizeAndNeverTouchGapBytes)
{
    const std::pair<const char*, std::function<void(TFastBmp&)>> Effects[] = {
        {"Blur 1", [](TFastBmp& B) { B.Blur(1); }},
        {"Blur 9", [](TFastBmp& B) { B.Blur(9); }},
        {"Sharpen 1", [](TFastBmp& B) { B.Sharpen(1); }},
        {"Sharpen 5", [](TFastBmp& B) { B.Sharpen(5); }},
        {"Convolve", [](TFastBmp& B) { B.Convolve(2, 3, -1, 0, 2, 1); }},
        {"Spray 7", [](TFastBmp& B) { B.Spray(7); }},
        {"Grayscale", [](TFastBmp& B) { B.Grayscale(); }},
    };
    std::mt19937 Gen(41);
    RandSeed = 0;
    for (const auto& [Name, Apply] : Effects)
        for (int W : {1, 2, 3, 5, 70, 99}) {
            TFastBmp B = RandomPicture(Gen, W, 6);
            Apply(B);
            ASSERT_EQ(B.Width(), W);
            ASSERT_EQ(B.Height(), 6);
            for (int Y = 0; Y < 6; ++Y)
                for (int I = W * 3; I < B.Stride(); ++I)
                    ASSERT_EQ(reinterpret_cast<const uint8_t*>(B.Row(Y))[I], 0xA5) << Name << " width " << W;
        }
}

}  // namespace
