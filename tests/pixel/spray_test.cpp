// Spray: offsets drawn from the program's generator, read from a snapshot.
#include <gtest/gtest.h>

#include "pixel/fast_bmp.h"
#include "pixel/random.h"
#include "tests/pixel/gray_pictures.h"

namespace {

// Pixel (x, y) holds 10 * (4y + x).
TFastBmp Counting()
{
    return MakeGray({{0, 10, 20, 30}, {40, 50, 60, 70}, {80, 90, 100, 110}});
}

TEST(Spray, FromStateZeroMovesKnownPixels)
{
    RandSeed = 0;
    TFastBmp B = Counting();
    B.Spray(3);
    EXPECT_EQ(ReadGray(B), (TGrayRows{{0, 60, 30, 30}, {40, 50, 100, 70}, {80, 90, 100, 110}}));
}

TEST(Spray, AmountOneMovesNothingButDrawsThreeTimesPerPixel)
{
    RandSeed = 0;
    TFastBmp Three = Counting();
    Three.Spray(3);
    const uint32_t AfterThree = RandSeed;

    RandSeed = 0;
    TFastBmp One = Counting();
    One.Spray(1);
    EXPECT_EQ(ReadGray(One), ReadGray(Counting()));
    EXPECT_EQ(RandSeed, AfterThree);

    RandSeed = 0;
    for (int I = 0; I < 36; ++I)
        Random(1);
    EXPECT_EQ(RandSeed, AfterThree) << "36 draws for 12 pixels";
}

TEST(Spray, GoesOnFromTheGeneratorsState)
{
    RandSeed = 0;
    TFastBmp First = Counting();
    First.Spray(3);
    TFastBmp Second = Counting();
    Second.Spray(3);
    EXPECT_NE(ReadGray(First), ReadGray(Second));
}

TEST(Spray, EmptyBufferMakesNoDraws)
{
    RandSeed = 5;
    for (auto [W, H] : {std::pair{0, 3}, {3, 0}}) {
        TFastBmp B = TFastBmp::CreateBlank(W, H);
        B.Spray(10);
    }
    EXPECT_EQ(RandSeed, 5u);
}

}  // namespace
