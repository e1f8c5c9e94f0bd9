// Convolve and Sharpen: in-place order, truncating division, clamping and
// edge clamping.
#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "pixel/convolve.h"
#include "pixel/fast_bmp.h"
#include "pixel/sharpen.h"
#include "pixel/thread_pool.h"
#include "tests/pixel/gray_pictures.h"
#include "tests/support/cpu_levels.h"

namespace {

TEST(Sharpen, BrightMiddleReadsAlreadySharpenedUpperTaps)
{
    TFastBmp B = MakeGray({{100, 100, 100, 100, 100},
                           {100, 100, 100, 100, 100},
                           {100, 100, 130, 100, 100},
                           {100, 100, 100, 100, 100},
                           {100, 100, 100, 100, 100}});
    B.Sharpen(1);
    const TGrayRows Want = {{100, 100, 100, 100, 100},
                            {100, 95, 100, 95, 100},
                            {100, 100, 151, 100, 100},
                            {100, 91, 100, 91, 100},
                            {101, 99, 103, 99, 101}};
    EXPECT_EQ(ReadGray(B), Want);
}

TEST(Sharpen, NegativeQuotientClampsToZeroAndIsReadAsZero)
{
    TFastBmp B = MakeGray({{10, 20, 30}, {40, 50, 60}, {70, 80, 90}});
    B.Sharpen(1);
    const TGrayRows Want = {{0, 11, 24}, {39, 52, 65}, {76, 88, 100}};
    EXPECT_EQ(ReadGray(B), Want);
}

TEST(Sharpen, ChannelsAreIndependent)
{
    std::mt19937 Gen(31);
    TFastBmp B = RandomPicture(Gen, 5, 4);
    TFastBmp Blue = TFastBmp::CreateBlank(5, 4);
    for (int Y = 0; Y < 4; ++Y)
        for (int X = 0; X < 5; ++X) {
            const uint8_t V = B.GetPixel(X, Y).B;
            Blue.SetPixel(X, Y, TPixel{V, V, V});
        }
    B.Sharpen(2);
    Blue.Sharpen(2);
    for (int Y = 0; Y < 4; ++Y)
        for (int X = 0; X < 5; ++X)
            EXPECT_EQ(B.GetPixel(X, Y).B, Blue.GetPixel(X, Y).B);
}

// Sharpen's fast path at each level that has one, against the general
// convolution it stands for, on widths around the fast runs of 32 pixels and
// amounts up to past the edges.
class SharpenAtLevel : public TEachCpuLevel {
protected:
    TThreadPool OneThread{1, 1};
    TThreadPool Threads{3, 1};
};

TEST_P(SharpenAtLevel, SameBytesAsTheGeneralConvolution)
{
    std::mt19937 Gen(32);
    struct Size {
        int W, H;
    };
    for (Size S : {Size{1, 1}, Size{2, 9}, Size{33, 3}, Size{34, 4}, Size{43, 5}, Size{75, 8}, Size{100, 17},
                   Size{257, 31}, Size{640, 40}})
        for (int Amount : {1, 2, 3, 4, 5, 7, 20}) {
            TFastBmp Fast = RandomPicture(Gen, S.W, S.H);
            TFastBmp General = TFastBmp::CreateCopy(Fast);
            SharpenWith(GetParam(), OneThread, Fast, Amount);
            General.Convolve(Amount, 1, 1, 1, 1, -10);
            ASSERT_EQ(AllBytes(Fast), AllBytes(General)) << S.W << "x" << S.H << " amount " << Amount;
        }
    // Pictures of few values reach every quotient more often: 10 m - taps
    // spans the whole range from -1020 to 2550.
    for (int Round = 0; Round < 40; ++Round) {
        TFastBmp Fast = TFastBmp::CreateBlank(96, 12);
        std::uniform_int_distribution<int> Pick(0, 3);
        const uint8_t Levels[] = {0, 255, uint8_t(Gen()), uint8_t(Gen())};
        for (int I = 0; I < Fast.Size(); ++I)
            Fast.Bits()[I] = Levels[Pick(Gen)];
        TFastBmp General = TFastBmp::CreateCopy(Fast);
        SharpenWith(GetParam(), OneThread, Fast, 1 + Round % 5);
        General.Convolve(1 + Round % 5, 1, 1, 1, 1, -10);
        ASSERT_EQ(AllBytes(Fast), AllBytes(General)) << "round " << Round;
    }
}

// Strips of columns on several threads, fast runs within each strip, give
// the one-thread convolution's bytes: widths around the strips' and the runs'
// edges, heights of 1 and 2 (rows that read themselves), random sizes.
TEST_P(SharpenAtLevel, ThreadsGiveTheOneThreadBytes)
{
    std::mt19937 Gen(33);
    std::uniform_int_distribution<int> Width(1, 400), Height(1, 60), Amount(1, 5);
    std::vector<std::tuple<int, int, int>> Cases;
    for (auto [W, H] : {std::pair{1, 1}, {64, 1}, {65, 2}, {96, 3}, {129, 9}, {200, 33}})
        for (int A : {1, 2, 5, 70})
            Cases.emplace_back(W, H, A);
    for (int Round = 0; Round < 30; ++Round)
        Cases.emplace_back(Width(Gen), Height(Gen), Amount(Gen));
    for (auto [W, H, A] : Cases) {
        TFastBmp Got = RandomPicture(Gen, W, H);
        TFastBmp Want = TFastBmp::CreateCopy(Got);
        SharpenWith(GetParam(), Threads, Got, A);
        ConvolveWith(OneThread, Want, A, 1, 1, 1, 1, -10);
        ASSERT_EQ(AllBytes(Got), AllBytes(Want)) << W << "x" << H << " amount " << A;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SharpenAtLevel,
                         testing::Values(TCpuLevel::Reference, TCpuLevel::Portable, TCpuLevel::Avx2, TCpuLevel::Avx512),
                         CpuLevelTestName);

TEST(Convolve, WeightsSummingToZeroDivideByOne)
{
    TFastBmp B = MakeGray({{90, 90, 90}, {90, 90, 90}});
    B.Convolve(1, 1, 1, 1, 1, -4);
    EXPECT_EQ(ReadGray(B), (TGrayRows{{0, 0, 0}, {0, 0, 0}}));
}

// On a 2 by 1 picture (a, b) with Distance 1, the first pixel's left taps and
// itself read a, its right taps read b.
TEST(Convolve, QuotientTruncatesAndClampsToAByte)
{
    struct Case {
        int UL, UR, LL, LR, M, A, B, Out;
    };
    for (Case C : {Case{0, 1, 0, 0, 2, 100, 2, 67},  // 202 / 3
                   Case{0, 1, 0, 0, -3, 1, 0, 1},    // -3 / -2
                   Case{0, 3, 0, 0, -1, 0, 200, 255}, // 600 / 2
                   Case{0, -1, 0, 0, 2, 10, 50, 0},  // -30 / 1
                   Case{1, 0, 1, 1, 0, 7, 9, 7}}) {  // 23 / 3
        TFastBmp B = MakeGray({{C.A, C.B}});
        B.Convolve(1, C.UL, C.UR, C.LL, C.LR, C.M);
        EXPECT_EQ(ReadGray(B)[0][0], C.Out) << C.UL << "," << C.UR << "," << C.LL << "," << C.LR << "," << C.M;
    }
}

TEST(Convolve, EdgeTapsClampToTheLastRowAndColumn)
{
    // A marked corner pixel; Distance 3 on a 2 by 2 picture: every tap of every
    // pixel clamps to the picture, lower right taps to (1, 1).
    TFastBmp B = MakeGray({{0, 0}, {0, 60}});
    B.Convolve(3, 0, 0, 0, 1, 0);
    EXPECT_EQ(ReadGray(B), (TGrayRows{{60, 60}, {60, 60}}));
}

// Any weights and distances, on several threads and on one.
TEST(Convolve, ThreadsGiveTheOneThreadBytes)
{
    std::mt19937 Gen(34);
    TThreadPool OneThread(1, 1);
    TThreadPool Threads(3, 1);
    std::uniform_int_distribution<int> Width(1, 300), Height(1, 50), Distance(0, 7), Weight(-12, 12);
    for (int Round = 0; Round < 40; ++Round) {
        const int W = Round < 4 ? 64 + Round : Width(Gen), H = Round < 4 ? 1 + Round : Height(Gen);
        const int D = Distance(Gen);
        const int K[5] = {Weight(Gen), Weight(Gen), Weight(Gen), Weight(Gen), Weight(Gen)};
        TFastBmp Got = RandomPicture(Gen, W, H);
        TFastBmp Want = TFastBmp::CreateCopy(Got);
        ConvolveWith(Threads, Got, D, K[0], K[1], K[2], K[3], K[4]);
        ConvolveWith(OneThread, Want, D, K[0], K[1], K[2], K[3], K[4]);
        ASSERT_EQ(AllBytes(Got), AllBytes(Want)) << W << "x" << H << " distance " << D << " round " << Round;
    }
}

}  // namespace
