// Resize: scaling by pixel replication.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pixel/fast_bmp.h"

namespace {

// A picture of one row whose pixel x holds Values[x] in all three channels.
TFastBmp RowOf(const std::vector<int>& Values)
{
    TFastBmp B = TFastBmp::CreateBlank(int(Values.size()), 1);
    for (size_t X = 0; X < Values.size(); ++X)
        B.SetPixel(int(X), 0, TPixel{uint8_t(Values[X]), uint8_t(Values[X]), uint8_t(Values[X])});
    return B;
}

// The same as a column: pixel y holds Values[y].
TFastBmp ColumnOf(const std::vector<int>& Values)
{
    TFastBmp B = TFastBmp::CreateBlank(1, int(Values.size()));
    for (size_t Y = 0; Y < Values.size(); ++Y)
        B.SetPixel(0, int(Y), TPixel{uint8_t(Values[Y]), uint8_t(Values[Y]), uint8_t(Values[Y])});
    return B;
}

std::vector<int> RowValues(const TFastBmp& B)
{
    std::vector<int> V;
    for (int X = 0; X < B.Width(); ++X)
        V.push_back(B.GetPixel(X, 0).G);
    return V;
}

std::vector<int> ColumnValues(const TFastBmp& B)
{
    std::vector<int> V;
    for (int Y = 0; Y < B.Height(); ++Y)
        V.push_back(B.GetPixel(0, Y).G);
    return V;
}

struct TReplicationCase {
    std::vector<int> Source;
    std::vector<int> Want;
};

// The same cases hold across (columns) and down (rows).
const TReplicationCase ReplicationCases[] = {
    {{1, 2}, {1, 1, 2, 2}},                // the last copy of 2 falls past the edge
    {{1, 2, 3}, {1, 2, 2, 3, 3}},          // pixel 1 overwrites pixel 0's second copy
    {{1, 2, 3}, {1, 1, 2, 2, 3, 3, 3}},
    {{1, 2, 3, 4, 5}, {2, 4, 5}},          // shrinking: the last pixel to reach a place wins
    {{1, 2, 3, 4, 5, 6, 7}, {3, 5, 7}},
    {{1, 2, 3, 4}, {1, 1, 2, 2, 3, 3, 4, 4}},
    {{9}, {9, 9, 9}},
    {{4, 5, 6}, {6}},
};

TEST(Resize, ReplicatesAcrossAndDown)
{
    for (const TReplicationCase& C : ReplicationCases) {
        TFastBmp Across = TFastBmp::CreateBlank(int(C.Want.size()), 1);
        RowOf(C.Source).Resize(Across);
        EXPECT_EQ(RowValues(Across), C.Want) << C.Source.size() << " to " << C.Want.size() << " across";

        TFastBmp Down = TFastBmp::CreateBlank(1, int(C.Want.size()));
        ColumnOf(C.Source).Resize(Down);
        EXPECT_EQ(ColumnValues(Down), C.Want) << C.Source.size() << " to " << C.Want.size() << " down";
    }
}

TEST(Resize, CombinesColumnsAndRowsAndKeepsChannels)
{
    TFastBmp Source = TFastBmp::CreateBlank(2, 2);
    Source.SetPixel(0, 0, TPixel{1, 2, 3});
    Source.SetPixel(1, 0, TPixel{4, 5, 6});
    Source.SetPixel(0, 1, TPixel{7, 8, 9});
    Source.SetPixel(1, 1, TPixel{10, 11, 12});
    TFastBmp Dest = TFastBmp::CreateBlank(4, 3);
    Source.Resize(Dest);
    // Columns 0 0 1 1; rows 0 1 1 (FY = 1.5: row 0 at 0 and 1, row 1 at 1 and 2).
    const int SourceRow[] = {0, 1, 1};
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 4; ++X)
            EXPECT_EQ(Dest.GetPixel(X, Y), Source.GetPixel(X / 2, SourceRow[Y])) << X << "," << Y;
}

TEST(Resize, EqualSizeCopiesEveryByteWithGaps)
{
    TFastBmp Source = TFastBmp::CreateBlank(5, 3);
    for (int32_t I = 0; I < Source.Size(); ++I)
        Source.Bits()[I] = uint8_t(I * 7 + 1);
    TFastBmp Dest = TFastBmp::CreateBlank(5, 3);
    Source.Resize(Dest);
    EXPECT_EQ(std::memcmp(Dest.Bits(), Source.Bits(), size_t(Source.Size())), 0);
}

TEST(Resize, LeavesSourceUnchanged)
{
    TFastBmp Source = RowOf({10, 20, 30});
    TFastBmp Before = TFastBmp::CreateCopy(Source);
    TFastBmp Dest = TFastBmp::CreateBlank(7, 2);
    Source.Resize(Dest);
    EXPECT_EQ(std::memcmp(Source.Bits(), Before.Bits(), size_t(Source.Size())), 0);
}

TEST(Resize, DestWithAZeroSideGetsNothing)
{
    TFastBmp Source = RowOf({1, 2, 3});
    for (auto [W, H] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{0, 0}}) {
        TFastBmp Dest = TFastBmp::CreateBlank(W, H);
        Source.Resize(Dest);
        EXPECT_EQ(Dest.Width(), W);
        EXPECT_EQ(Dest.Height(), H);
        EXPECT_EQ(Dest.Bits(), nullptr);
    }
}

// 10000 to 9999: the factor 0.9999 rounds down as single, so the last source
// pixel lands on column 9997 and column 9998 is reached by no source pixel.
// It repeats its nearest written neighbour rather than staying black.
TEST(Resize, ColumnsPastTheLastReachedRepeatIt)
{
    TFastBmp Source = TFastBmp::CreateBlank(10000, 2);
    for (int X = 0; X < 10000; ++X) {
        Source.SetPixel(X, 0, TPixel{uint8_t(X), uint8_t(X >> 8), 200});
        Source.SetPixel(X, 1, TPixel{uint8_t(X), uint8_t(X >> 8), 100});
    }
    TFastBmp Dest = TFastBmp::CreateBlank(9999, 2);
    Source.Resize(Dest);
    for (int Y = 0; Y < 2; ++Y) {
        EXPECT_EQ(Dest.GetPixel(9997, Y), Source.GetPixel(9999, Y));
        EXPECT_EQ(Dest.GetPixel(9998, Y), Source.GetPixel(9999, Y));
    }
}

TEST(Resize, RowsPastTheLastReachedRepeatIt)
{
    std::vector<int> Values(10000);
    for (int Y = 0; Y < 10000; ++Y)
        Values[size_t(Y)] = Y % 251;
    TFastBmp Dest = TFastBmp::CreateBlank(1, 9999);
    ColumnOf(Values).Resize(Dest);
    EXPECT_EQ(Dest.GetPixel(0, 9997).G, 9999 % 251);
    EXPECT_EQ(Dest.GetPixel(0, 9998).G, 9999 % 251);
}

// 2^24 + 1 to 2^24 + 2 pixels: the factor rounds to exactly 1.0 as single
// although the sizes differ. The picture is replicated, not block-copied:
// the extra last pixel repeats the source's last one.
TEST(Resize, FactorOfOneBetweenDifferentSizesStillReplicates)
{
    const int W = (1 << 24) + 1;
    TFastBmp Source = TFastBmp::CreateBlank(W, 1);
    for (int X = W - 4; X < W; ++X)
        Source.SetPixel(X, 0, TPixel{uint8_t(X), 7, 9});
    TFastBmp Dest = TFastBmp::CreateBlank(W + 1, 1);
    Source.Resize(Dest);
    for (int X = W - 4; X < W; ++X)
        EXPECT_EQ(Dest.GetPixel(X, 0), Source.GetPixel(X, 0));
    EXPECT_EQ(Dest.GetPixel(W, 0), Source.GetPixel(W - 1, 0));
}

}  // namespace
