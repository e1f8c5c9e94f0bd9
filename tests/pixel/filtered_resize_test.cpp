// FilteredResize with the cubic B-spline, and the spline itself.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pixel/fast_bmp.h"
#include "pixel/spline_filter.h"

namespace {

using TRows = std::vector<std::vector<int>>;

// A picture whose pixel (x, y) holds Rows[y][x] in all three channels.
TFastBmp PictureOf(const TRows& Rows)
{
    TFastBmp B = TFastBmp::CreateBlank(int(Rows[0].size()), int(Rows.size()));
    for (size_t Y = 0; Y < Rows.size(); ++Y)
        for (size_t X = 0; X < Rows[Y].size(); ++X) {
            const uint8_t V = uint8_t(Rows[Y][X]);
            B.SetPixel(int(X), int(Y), TPixel{V, V, V});
        }
    return B;
}

// The picture's rows, after checking that every pixel is gray (B = G = R).
TRows RowsOf(const TFastBmp& B)
{
    TRows Rows(size_t(B.Height()));
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X) {
            const TPixel P = B.GetPixel(X, Y);
            EXPECT_TRUE(P.B == P.G && P.G == P.R) << "pixel " << X << "," << Y;
            Rows[size_t(Y)].push_back(P.G);
        }
    return Rows;
}

TRows Splined(const TRows& Source, int Width, int Height)
{
    TFastBmp Dest = TFastBmp::CreateBlank(Width, Height);
    PictureOf(Source).FilteredResize(Dest, SplineFilter, 2.0f);
    return RowsOf(Dest);
}

TEST(SplineFilter, KnownValuesAsSingle)
{
    EXPECT_EQ(SplineFilter(0.0f), 0.6666666865f);
    EXPECT_EQ(SplineFilter(0.5f), 0.4791666567f);
    EXPECT_EQ(SplineFilter(1.0f), 0.1666666716f);
    EXPECT_EQ(SplineFilter(1.5f), 0.0208333340f);
    EXPECT_EQ(SplineFilter(2.0f), 0.0f);
    EXPECT_EQ(SplineFilter(2.5f), 0.0f);
    EXPECT_EQ(SplineFilter(1e30f), 0.0f);
}

TEST(SplineFilter, IsEvenAndNonNegative)
{
    for (float V = 0.0f; V <= 2.5f; V += 0.0078125f) {
        EXPECT_EQ(SplineFilter(-V), SplineFilter(V)) << V;
        EXPECT_GE(SplineFilter(V), 0.0f) << V;
    }
    EXPECT_EQ(SplineFilter(-2.0f), 0.0f);
    EXPECT_EQ(SplineFilter(-3.0f), 0.0f);
}

struct TFilterCase {
    const char* Name;
    TRows Source;
    int Width, Height;
    TRows Want;
};

const TFilterCase FilterCases[] = {
    // The last value takes 0 x 1/6, 255 x 2/3 and 255 x 1/6 (mirrored from
    // position 2); the single accumulator holds exactly 212.5, which rounds to 212.
    {"2x2 to 3x2", {{0, 255}, {0, 255}}, 3, 2, {{85, 133, 212}, {85, 133, 212}}},
    // Equal sizes are filtered; the left edge's missing neighbour is pixel 1,
    // the right edge's is the last pixel itself (42.5 rounds to 42).
    {"3x3 to itself", {{0, 255, 0}, {0, 255, 0}, {0, 255, 0}}, 3, 3,
     {{85, 170, 42}, {85, 170, 42}, {85, 170, 42}}},
    {"2x2 to 3x3", {{0, 255}, {255, 0}}, 3, 3, {{113, 129, 155}, {129, 127, 123}, {156, 124, 70}}},
    // Shrinking: each destination pixel draws on seven source positions.
    {"5x2 to 3x2", {{0, 100, 200, 255, 50}, {0, 100, 200, 255, 50}}, 3, 2, {{87, 157, 131}, {87, 157, 131}}},
    // Two pixels from three: the window of the first reaches position -3,
    // which folds to 3, past the last pixel; it reads the nearest edge pixel
    // (255, weight 1/96). Reading pixel 0 instead would give 45.
    {"3x1 to 2x1", {{0, 0, 255}}, 2, 1, {{48, 146}}},
    {"1x1 to 3x2", {{200}}, 3, 2, {{200, 200, 200}, {200, 200, 200}}},
    {"1x1 to 5x4", {{255}}, 5, 4, TRows(4, std::vector<int>(5, 255))},
    {"1x1 to 1x1", {{77}}, 1, 1, {{77}}},
    // A single destination pixel from a longer side is a filtered average of
    // the whole side: two pixels weigh 1/2 each (127.5 rounds to 128); of three,
    // the spline stretched over the side weighs 4/62, 54/62 and 4/62.
    {"2x1 to 1x1", {{0, 255}}, 1, 1, {{128}}},
    {"3x1 to 1x1", {{0, 255, 0}}, 1, 1, {{222}}},
    {"3x1 to 1x1, edges", {{255, 0, 255}}, 1, 1, {{33}}},
    {"1x3 to 1x1", {{0}, {255}, {0}}, 1, 1, {{222}}},
    {"3x3 to 1x1", {{0, 0, 0}, {0, 255, 0}, {0, 0, 0}}, 1, 1, {{193}}},
};

TEST(FilteredResize, KnownPictures)
{
    for (const TFilterCase& C : FilterCases)
        EXPECT_EQ(Splined(C.Source, C.Width, C.Height), C.Want) << C.Name;
}

TEST(FilteredResize, KeepsChannelsApart)
{
    TFastBmp Source = TFastBmp::CreateBlank(2, 2);
    for (int Y = 0; Y < 2; ++Y) {
        Source.SetPixel(0, Y, TPixel{0, 10, 255});
        Source.SetPixel(1, Y, TPixel{255, 10, 0});
    }
    TFastBmp Dest = TFastBmp::CreateBlank(3, 2);
    Source.FilteredResize(Dest, SplineFilter, 2.0f);
    const uint8_t Blue[] = {85, 133, 212};
    for (int X = 0; X < 3; ++X) {
        EXPECT_EQ(Dest.GetPixel(X, 1).B, Blue[X]) << X;
        EXPECT_EQ(Dest.GetPixel(X, 1).G, 10) << X;
    }
    EXPECT_GT(Dest.GetPixel(0, 0).R, Dest.GetPixel(2, 0).R);
}

TEST(FilteredResize, LeavesSourceAndGapBytesAlone)
{
    TFastBmp Source = PictureOf({{0, 255, 9}, {40, 50, 60}});
    TFastBmp Before = TFastBmp::CreateCopy(Source);
    TFastBmp Dest = TFastBmp::CreateBlank(5, 3);
    for (int Y = 0; Y < 3; ++Y)
        Dest.Bits()[Y * Dest.Stride() + 15] = 0xAB;  // the gap byte after each row
    Source.FilteredResize(Dest, SplineFilter, 2.0f);
    EXPECT_EQ(std::memcmp(Source.Bits(), Before.Bits(), size_t(Source.Size())), 0);
    for (int Y = 0; Y < 3; ++Y)
        EXPECT_EQ(Dest.Bits()[Y * Dest.Stride() + 15], 0xAB) << "row " << Y;
}

TEST(FilteredResize, DestWithAZeroSideGetsNothing)
{
    TFastBmp Source = PictureOf({{1, 2, 3}, {4, 5, 6}});
    for (auto [W, H] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{0, 0}}) {
        TFastBmp Dest = TFastBmp::CreateBlank(W, H);
        Source.FilteredResize(Dest, SplineFilter, 2.0f);
        EXPECT_EQ(Dest.Width(), W);
        EXPECT_EQ(Dest.Height(), H);
    }
}

// Enlarging (or keeping a side) the weights sum to 1 up to single rounding,
// so a flat picture keeps its exact value. Shrinking they may sum to a little
// more or less than 1 (0.9959 to 1.0041 for 4 to 3): one step off at most for
// each shrinking side.
TEST(FilteredResize, FlatStaysFlat)
{
    const int Sides[] = {1, 2, 3, 4, 5, 7, 10, 16, 31, 64};
    for (int Value : {0, 1, 77, 128, 200, 254, 255})
        for (int SW : Sides)
            for (int DW : Sides) {
                const int SH = SW % 5 + 1, DH = DW % 6 + 1;
                TFastBmp Source = TFastBmp::CreateBlank(SW, SH);
                std::memset(Source.Bits(), Value, size_t(Source.Size()));
                TFastBmp Dest = TFastBmp::CreateBlank(DW, DH);
                Source.FilteredResize(Dest, SplineFilter, 2.0f);
                const int Slack = (DW < SW && DW > 1) + (DH < SH && DH > 1);
                for (int Y = 0; Y < DH; ++Y)
                    for (int X = 0; X < DW; ++X)
                        ASSERT_NEAR(Dest.GetPixel(X, Y).R, Value, Slack)
                            << SW << "x" << SH << " to " << DW << "x" << DH;
            }
}

}  // namespace
