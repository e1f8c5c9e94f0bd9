// Grayscale: the luminance in extended precision with ties to even.
#include <gtest/gtest.h>

#include "pixel/fast_bmp.h"
#include "pixel/luminance.h"

namespace {

TEST(Grayscale, KnownColoursIncludingExactAndNearHalves)
{
    struct Case {
        int R, G, B, Y;
    };
    for (Case C : {Case{255, 255, 255, 255}, Case{0, 0, 0, 0},
                   Case{255, 0, 0, 76},     // 76.5, ties to even
                   Case{0, 255, 0, 150}, Case{0, 0, 255, 28},
                   Case{100, 150, 200, 140}, // 140.5, ties to even
                   Case{0, 0, 50, 6},        // 5.5, ties to even
                   Case{0, 5, 5, 3}}) {      // the extended sum lies just below 3.5
        TFastBmp B = TFastBmp::CreateBlank(2, 1);
        B.SetPixel(1, 0, TPixel{uint8_t(C.B), uint8_t(C.G), uint8_t(C.R)});
        B.Bits()[6] = 0x77; // the gap byte
        B.Grayscale();
        const uint8_t Y = uint8_t(C.Y);
        EXPECT_EQ(B.GetPixel(1, 0), (TPixel{Y, Y, Y})) << C.R << "," << C.G << "," << C.B;
        EXPECT_EQ(B.GetPixel(0, 0), (TPixel{0, 0, 0}));
        EXPECT_EQ(B.Bits()[6], 0x77);
    }
}

// The integer route must give the extended evaluation's value for every colour.
TEST(Grayscale, IntegerRouteMatchesExtendedPrecisionForAllColours)
{
    int Mismatches = 0;
    for (int R = 0; R < 256; ++R)
        for (int G = 0; G < 256; ++G)
            for (int B = 0; B < 256; ++B)
                if (Luminance(uint8_t(R), uint8_t(G), uint8_t(B)) !=
                    ExtendedLuminance(uint8_t(R), uint8_t(G), uint8_t(B)) &&
                    ++Mismatches <= 5)
                    ADD_FAILURE() << "R " << R << " G " << G << " B " << B;
    EXPECT_EQ(Mismatches, 0);
}

TEST(Grayscale, EmptyBuffersAreLeftAlone)
{
    TFastBmp B = TFastBmp::CreateBlank(0, 3);
    B.Grayscale();
    EXPECT_EQ(B.Height(), 3);
}

}  // namespace
