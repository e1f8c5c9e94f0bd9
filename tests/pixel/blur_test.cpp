// Blur: the in-place order of its taps and its edge rules.
#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "pixel/blur.h"
#include "pixel/fast_bmp.h"
#include "pixel/thread_pool.h"
#include "tests/pixel/gray_pictures.h"

namespace {

TEST(Blur, AmountZeroLeavesThePictureAsItIs)
{
    std::mt19937 Gen(21);
    TFastBmp B = RandomPicture(Gen, 9, 7);
    const std::vector<uint8_t> Before = AllBytes(B);
    B.Blur(0);
    EXPECT_EQ(AllBytes(B), Before);
}

TEST(Blur, SinglePointSpreadsThroughAlreadyBlurredTaps)
{
    TGrayRows Rows(9, std::vector<int>(9, 0));
    Rows[4][4] = 200;
    TFastBmp B = MakeGray(Rows);
    B.Blur(1);
    const TGrayRows Got = ReadGray(B);
    EXPECT_EQ(Got[3][3], 50);
    EXPECT_EQ(Got[3][5], 50);
    EXPECT_EQ(Got[4][4], 25) << "its upper taps already hold 50";
    EXPECT_EQ(Got[4][2], 12);
    EXPECT_EQ(Got[4][6], 12);
    EXPECT_EQ(Got[5][3], 9);
    EXPECT_EQ(Got[5][5], 9);
    EXPECT_EQ(Got[5][1], 3);
}

// The lower and right taps mirror near the bottom and right edges: with
// Amount 2 on 10 rows, row 8 reads row 2 and row 9 reads row 1 (a clamp to
// the last row would give 135 and 165 there). One column (or one row) makes
// every pixel the mean of its upper and lower (left and right) tap.
TEST(Blur, BottomAndRightTapsMirrorToRowsAndColumnsNearTheStart)
{
    const std::vector<int> Line = {10, 20, 30, 40, 50, 60, 70, 80, 90, 200};
    const std::vector<int> Want = {20, 30, 35, 45, 52, 62, 71, 131, 53, 80};
    TGrayRows Column;
    for (int V : Line)
        Column.push_back({V});
    TFastBmp Tall = MakeGray(Column);
    Tall.Blur(2);
    for (int Y = 0; Y < 10; ++Y)
        EXPECT_EQ(ReadGray(Tall)[Y][0], Want[Y]) << "row " << Y;
    TFastBmp Wide = MakeGray({Line});
    Wide.Blur(2);
    EXPECT_EQ(ReadGray(Wide)[0], Want);
}

// Where the mirror would step one past the picture (the top row when
// Amount >= Height, the left column when Amount >= Width), the last row or
// column is read.
TEST(Blur, AmountBeyondThePictureReadsTheLastRowAndColumn)
{
    TFastBmp B = MakeGray({{0, 0, 0, 80}, {0, 0, 0, 0}, {40, 0, 0, 120}});
    B.Blur(4);
    // (0, 0): left tap itself (0), right tap column 3; upper row itself, lower row 2.
    // Taps (0,0)=0, (0,2)=40, (3,0)=80, (3,2)=120: 240 / 4.
    EXPECT_EQ(ReadGray(B)[0][0], 60);
}

// Strips of columns on several threads give the one-thread bytes: sides of
// 1, widths around the strips' edges, and amounts past the picture's sides
// (rows that read themselves, taps mirrored from far across the picture).
TEST(Blur, ThreadsGiveTheOneThreadBytes)
{
    std::mt19937 Gen(22);
    TThreadPool OneThread(1, 1);
    TThreadPool Threads(3, 1);
    std::uniform_int_distribution<int> Width(1, 300), Height(1, 80), Amount(1, 6);
    std::vector<std::tuple<int, int, int>> Cases;
    for (auto [W, H] : {std::pair{1, 1}, {1, 40}, {64, 1}, {65, 2}, {97, 7}, {130, 33}})
        for (int A : {1, 2, 5, 40, 70, 140})
            Cases.emplace_back(W, H, A);
    for (int Round = 0; Round < 30; ++Round)
        Cases.emplace_back(Width(Gen), Height(Gen), Amount(Gen));
    for (auto [W, H, A] : Cases) {
        TFastBmp Want = RandomPicture(Gen, W, H);
        TFastBmp Got = TFastBmp::CreateCopy(Want);
        BlurWith(OneThread, Want, A);
        BlurWith(Threads, Got, A);
        ASSERT_EQ(AllBytes(Got), AllBytes(Want)) << W << "x" << H << " amount " << A;
    }
}

}  // namespace
