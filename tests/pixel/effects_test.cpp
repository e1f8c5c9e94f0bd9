// What every in-place effect keeps: the buffer's size and every gap byte, a
// picture of one colour, and an empty buffer.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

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
        {"Sharpen 2", [](TFastBmp& B) { B.Sharpen(2); }},
        {"Sharpen 5", [](TFastBmp& B) { B.Sharpen(5); }},
        {"Convolve", [](TFastBmp& B) { B.Convolve(2, 3, -1, 0, 2, 1); }},
        {"Spray 7", [](TFastBmp& B) { B.Spray(7); }},
        {"Grayscale", [](TFastBmp& B) { B.Grayscale(); }},
    };
    std::mt19937 Gen(41);
    // The mt19937 seed and RandSeed are both fixed, so the random pictures, and anything that
    // reads RandSeed, are the same on every run.
    RandSeed = 0;
    // Each effect runs on several widths, so W * 3 falls at different places relative to the
    // stride.
    for (const auto& [Name, Apply] : Effects)
        for (int W : {1, 2, 3, 5, 70, 99}) {
            TFastBmp B = RandomPicture(Gen, W, 6);
            Apply(B);
            ASSERT_EQ(B.Width(), W);
            ASSERT_EQ(B.Height(), 6);
            // The bytes from W * 3 up to the stride lie past the row's pixels, and each must read
            // 0xA5 after the effect.
            for (int Y = 0; Y < 6; ++Y)
                for (int I = W * 3; I < B.Stride(); ++I)
                    ASSERT_EQ(reinterpret_cast<const uint8_t*>(B.Row(Y))[I], 0xA5) << Name << " width " << W;
        }
}

// Every amount, including those reaching past the picture on both sides.
TEST(Effects, FlatPicturesStayAsTheyAre)
{
    const struct {
        const char* Name;
        std::function<void(TFastBmp&, int)> Apply;
        std::vector<int> Amounts;
        int W, H;
        TPixel Colour;
    } Cases[] = {
        {"Blur", [](TFastBmp& B, int Amount) { B.Blur(Amount); }, {1, 2, 3, 5, 6, 7, 40}, 6, 5, TPixel{17, 130, 251}},
        {"Sharpen", [](TFastBmp& B, int Amount) { B.Sharpen(Amount); }, {0, 1, 2, 3, 4, 5, 9}, 7, 6,
         TPixel{0, 77, 255}},
    };
    // On a one-colour picture every tap holds the same colour, so each blur and sharpen amount
    // must give back every byte, even amounts larger than the picture, such as 40 on a 6 x 5 blur.
    for (const auto& C : Cases)
        for (int Amount : C.Amounts) {
            TFastBmp Flat = TFastBmp::CreateBlank(C.W, C.H);
            for (int Y = 0; Y < C.H; ++Y)
                for (int X = 0; X < C.W; ++X)
                    Flat.SetPixel(X, Y, C.Colour);
            const std::vector<uint8_t> Before = AllBytes(Flat);
            C.Apply(Flat, Amount);
            EXPECT_EQ(AllBytes(Flat), Before) << C.Name << " " << Amount;
        }
}

TEST(Effects, EmptyBuffersAreLeftAlone)
{
    const std::pair<const char*, std::function<void(TFastBmp&)>> Effects[] = {
        {"Blur 2", [](TFastBmp& B) { B.Blur(2); }},
        {"Sharpen 1", [](TFastBmp& B) { B.Sharpen(1); }},
        {"Convolve", [](TFastBmp& B) { B.Convolve(1, 1, 1, 1, 1, 1); }},
    };
    for (const auto& [Name, Apply] : Effects)
        for (auto [W, H] : {std::pair{0, 2}, {2, 0}, {0, 3}, {3, 0}}) {
            // With zero width or zero height, the only check is that each effect returns and
            // leaves both sides as they were.
            TFastBmp B = TFastBmp::CreateBlank(W, H);
            Apply(B);
            EXPECT_EQ(B.Width(), W) << Name;
            EXPECT_EQ(B.Height(), H) << Name;
        }
}

}  // namespace
