// Spray: offsets drawn from the program's generator, read from a snapshot.
#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "pixel/fast_bmp.h"
#include "pixel/random.h"
#include "pixel/spray.h"
#include "pixel/thread_pool.h"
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

// The columns sprayed in groups on one thread, and in strips on several, each
// from the state jumped over the columns before it, give the bytes of the
// reference column-by-column order and leave the generator where it does: single
// rows and columns, widths around the groups of 16 columns, random sizes,
// amounts that move nothing and that reach past the picture.
TEST(Spray, GroupsAndThreadsGiveTheReferenceBytesAndState)
{
    std::mt19937 Gen(51);
    TThreadPool OneThread(1, 1);
    TThreadPool Threads(3, 1);
    std::uniform_int_distribution<int> Width(1, 200), Height(1, 60), Amount(0, 12);
    std::vector<std::tuple<int, int, int>> Cases;
    for (auto [W, H] : {std::pair{1, 1}, {1, 37}, {37, 1}, {15, 4}, {16, 5}, {17, 9}, {33, 20}})
        for (int A : {0, 1, 2, 3, 10, 99})
            Cases.emplace_back(W, H, A);
    for (int Round = 0; Round < 30; ++Round)
        Cases.emplace_back(Width(Gen), Height(Gen), Amount(Gen));
    for (auto [W, H, A] : Cases) {
        const uint32_t Start = Gen();
        const TFastBmp Picture = RandomPicture(Gen, W, H);
        TFastBmp Want = TFastBmp::CreateCopy(Picture);
        uint32_t End = Start;
        SprayReference(Want, A, End);
        for (TThreadPool* Pool : {&OneThread, &Threads}) {
            // A generator of its own continues the same sequence and leaves
            // the program's untouched.
            TFastBmp Got = TFastBmp::CreateCopy(Picture);
            RandSeed = ~Start;
            uint32_t Generator = Start;
            SprayWith(*Pool, Got, A, Generator);
            ASSERT_EQ(AllBytes(Got), AllBytes(Want)) << W << "x" << H << " amount " << A << ", " << Pool->Threads();
            ASSERT_EQ(Generator, End) << W << "x" << H << " amount " << A << ", " << Pool->Threads();
            ASSERT_EQ(RandSeed, ~Start);
        }
    }
}

}  // namespace
