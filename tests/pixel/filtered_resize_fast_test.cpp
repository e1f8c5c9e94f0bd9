// The fast passes of FilteredResize against the reference, byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "pixel/fast_bmp.h"
#include "pixel/filter_accumulate.h"
#include "pixel/filtered_resize.h"
#include "pixel/spline_filter.h"
#include "pixel/thread_pool.h"
#include "tests/support/cpu_levels.h"

namespace {

// The passes of each level, the reference level's own included (which the
// engine shares among threads as it shares the others). They run on one
// thread, and shared by bands of rows among three threads that take any
// work, so that even small pictures are cut (bands of 8 rows).
class FilteredResizeFastAtLevel : public TEachCpuLevel {
protected:
    const TFilterPasses& Passes() const { return PassesFor(GetParam()); }

    TThreadPool OneThread{1, 1};
    TThreadPool ThreeThreads{3, 1};
    TThreadPool* const Pools[2] = {&OneThread, &ThreeThreads};
};

bool SameBytes(const TFastBmp& A, const TFastBmp& B)
{
    return A.Size() == B.Size() && std::memcmp(A.Bits(), B.Bits(), size_t(A.Size())) == 0;
}

// Pictures of several kinds: noise, smooth ramps, flat patches with hard
// edges (their repeated sums are where ties and midpoints gather).
TFastBmp Picture(int W, int H, int Kind, std::mt19937& Gen)
{
    TFastBmp B = TFastBmp::CreateBlank(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            uint8_t C[3];
            for (int K = 0; K < 3; ++K) {
                switch (Kind) {
                case 0: C[K] = uint8_t(Gen()); break;
                case 1: C[K] = uint8_t((X * (K + 3) + Y * 5) * 255 / (W * 3 + H * 5 + 1)); break;
                default: C[K] = ((X / 3 + Y / 2 + K) % 3 == 0) ? 255 : ((X + Y) % 7 == 0 ? 0 : 128); break;
                }
            }
            B.SetPixel(X, Y, TPixel{C[0], C[1], C[2]});
        }
    return B;
}

// Dest is filled with a pattern first, so that a pass that skipped a pixel
// or touched a gap byte shows.
TFastBmp Patterned(int W, int H)
{
    TFastBmp B = TFastBmp::CreateBlank(W, H);
    for (int32_t I = 0; I < B.Size(); ++I)
        B.Bits()[I] = uint8_t(I * 37 + 11);
    return B;
}

TEST_P(FilteredResizeFastAtLevel, EqualsReferenceOnChosenSizes)
{
    // Shrinking, enlarging and equal sides, sides of 1 and 2 from longer
    // ones, and widths of every remainder mod 4 (gap bytes, last pixels).
    const int Sides[][2] = {{1, 1},  {1, 7},   {2, 2},  {2, 9},  {3, 2},   {9, 2},  {4, 3},   {5, 5},
                            {7, 1},  {13, 1},  {8, 17}, {17, 8}, {33, 12}, {12, 33}, {64, 64}, {100, 37}};
    std::mt19937 Gen(1);
    for (int Kind = 0; Kind < 3; ++Kind)
        for (const auto& S : Sides)
            for (const auto& D : Sides) {
                const TFastBmp Source = Picture(S[0], S[1], Kind, Gen);
                TFastBmp Want = Patterned(D[0], D[1]);
                FilteredResizeReference(Source, Want, SplineFilter, 2.0f);
                for (TThreadPool* Pool : Pools) {
                    TFastBmp Got = Patterned(D[0], D[1]);
                    FilteredResizeWith(Passes(), *Pool, Source, Got, SplineFilter, 2.0f);
                    ASSERT_TRUE(SameBytes(Got, Want)) << "kind " << Kind << ", " << S[0] << "x" << S[1] << " to "
                                                      << D[0] << "x" << D[1] << ", " << Pool->Threads() << " threads";
                }
            }
}

TEST_P(FilteredResizeFastAtLevel, EqualsReferenceOnRandomSizes)
{
    std::mt19937 Gen(2);
    std::uniform_int_distribution<int> Side(1, 300);
    for (int Round = 0; Round < 60; ++Round) {
        const int SW = Side(Gen), SH = Side(Gen) / 3 + 1, DW = Side(Gen), DH = Side(Gen) / 3 + 1;
        const TFastBmp Source = Picture(SW, SH, Round % 3, Gen);
        TFastBmp Want = Patterned(DW, DH);
        FilteredResizeReference(Source, Want, SplineFilter, 2.0f);
        for (TThreadPool* Pool : Pools) {
            TFastBmp Got = Patterned(DW, DH);
            FilteredResizeWith(Passes(), *Pool, Source, Got, SplineFilter, 2.0f);
            ASSERT_TRUE(SameBytes(Got, Want))
                << SW << "x" << SH << " to " << DW << "x" << DH << ", " << Pool->Threads() << " threads";
        }
    }
}

// Sources too wide for the vector passes' line of eight rows.
TEST_P(FilteredResizeFastAtLevel, EqualsReferenceOnVeryWideSources)
{
    std::mt19937 Gen(4);
    const TFastBmp Source = Picture(300000, 1, 0, Gen);
    TFastBmp Want = Patterned(7, 3);
    FilteredResizeReference(Source, Want, SplineFilter, 2.0f);
    TFastBmp Got = Patterned(7, 3);
    FilteredResizeWith(Passes(), OneThread, Source, Got, SplineFilter, 2.0f);
    EXPECT_TRUE(SameBytes(Got, Want));
}

TEST(FilteredResizeFast, PublicOperationEqualsReference)
{
    std::mt19937 Gen(3);
    const TFastBmp Source = Picture(211, 97, 1, Gen);
    TFastBmp Want = TFastBmp::CreateBlank(80, 300);
    TFastBmp Got = TFastBmp::CreateBlank(80, 300);
    FilteredResizeReference(Source, Want, SplineFilter, 2.0f);
    Source.FilteredResize(Got, SplineFilter, 2.0f);
    EXPECT_TRUE(SameBytes(Got, Want));
}

// A list whose double sum lands exactly midway between two singles although
// the exact sum lies above it: 1 x 2^-55 + 3 x 6990507 * 2^-23 is
// 2.5 + 2^-23 + 2^-55. Double loses the last term and stops at the midpoint
// 2.5 + 2^-23, which goes to the even single 2.5 and rounds to 2; extended
// keeps it, the single is 2.5 + 2^-22, which rounds to 3.
const TTapList Tricky{{0, 0x1p-55f}, {1, 6990507 * 0x1p-23f}};

// The same sum with a term too small even for extended precision: 1 x 2^-66
// + 3 x 6990507 * 2^-23 is 2.5 + 2^-23 + 2^-66. Extended stops at the
// midpoint, which goes to 2.5 and rounds to 2; rounding the exact sum once,
// as a fused step does, gives 3. Its sums are not exact in extended
// precision, so no fused step may take it.
const TTapList Deep{{0, 0x1p-66f}, {1, 6990507 * 0x1p-23f}};

// A list whose sums are all exact, where rounding the product to single
// before the sum (instead of one fused rounding) changes the byte: with
// values 1 and 3, 2 + 3 x 11184814 * 2^-26 is 2.5 + 10 * 2^-26, above the
// midpoint 2.5 + 8 * 2^-26 between singles, so the single is 2.5 + 2^-22 and
// rounds to 3. The product alone rounds to 0.5 + 2^-23, the sum is then the
// midpoint itself, goes to the even single 2.5 and rounds to 2.
const TTapList Split{{0, 2.0f}, {1, 11184814 * 0x1p-26f}};

float DoubleSum(const TTapList& Taps, const uint8_t* Values)
{
    double Acc = 0.0;
    for (const TTap& T : Taps)
        Acc = double(float(Values[T.Index] * double(T.Weight) + Acc));
    return float(Acc);
}

TEST(FilteredResizeFast, TrickyListReallySeparatesTheTwoPrecisions)
{
    const uint8_t Values[] = {1, 3};
    float Reference = 0.0f;
    for (const TTap& T : Tricky)
        Reference = AccumulateStep(Reference, Values[T.Index], T.Weight);
    EXPECT_EQ(ChannelByte(Reference), 3);
    EXPECT_EQ(ChannelByte(DoubleSum(Tricky, Values)), 2);
}

// Reference, fused and split single steps over a list, as bytes.
struct TThreeWays {
    uint8_t Reference, Fused, Split;
};

TThreeWays ThreeWays(const TTapList& Taps)
{
    const uint8_t Values[] = {1, 3};
    float ByReference = 0.0f, ByFused = 0.0f, BySplit = 0.0f;
    for (const TTap& T : Taps) {
        const float Value = Values[T.Index];
        ByReference = AccumulateStep(ByReference, Values[T.Index], T.Weight);
        ByFused = std::fma(Value, T.Weight, ByFused);
        const float Product = Value * T.Weight;
        BySplit = Product + BySplit;
    }
    return {ChannelByte(ByReference), ChannelByte(ByFused), ChannelByte(BySplit)};
}

TEST(FilteredResizeFast, DeepAndSplitListsReallySeparateTheWaysOfSumming)
{
    const TThreeWays D = ThreeWays(Deep), S = ThreeWays(Split);
    EXPECT_EQ(D.Reference, 2);
    EXPECT_EQ(D.Fused, 3);
    EXPECT_EQ(S.Reference, 3);
    EXPECT_EQ(S.Fused, 3);
    EXPECT_EQ(S.Split, 2);
}

// The fast passes find such steps and give the reference's byte, in every
// one of several rows (the vector passes take rows in groups) and columns,
// and among neighbours of either kind (the passes take lists in groups).
TEST_P(FilteredResizeFastAtLevel, MidpointStepsFollowTheReference)
{
    const TTapList Quarter{{0, 0.25f}, {1, 0.75f}};  // 0.25 + 2.25 = 2.5, which rounds to 2
    const std::vector<TTapList> Lists{Quarter, Tricky, Quarter, Tricky, Tricky, Split,  Split,
                                      Split,   Split,  Split,   Deep,   Split,  Quarter};
    const uint8_t Want[] = {2, 3, 2, 3, 3, 3, 3, 3, 3, 3, 2, 3, 2};
    for (int Lines : {1, 3, 8, 11}) {
        // Every row (horizontal) or column (vertical) is 1, 3 in all channels.
        TFastBmp Rows = TFastBmp::CreateBlank(2, Lines);
        TFastBmp Columns = TFastBmp::CreateBlank(Lines, 2);
        for (int L = 0; L < Lines; ++L) {
            Rows.SetPixel(0, L, TPixel{1, 1, 1});
            Rows.SetPixel(1, L, TPixel{3, 3, 3});
            Columns.SetPixel(L, 0, TPixel{1, 1, 1});
            Columns.SetPixel(L, 1, TPixel{3, 3, 3});
        }
        const int Count = int(Lists.size());
        TFastBmp Across = Patterned(Count, Lines), Down = Patterned(Lines, Count);
        Passes().Horizontal(Rows, Across, Lists, TPassRows{0, Lines});
        Passes().Vertical(Columns, Down, Lists, TPassRows{0, Count});
        for (int L = 0; L < Lines; ++L)
            for (int I = 0; I < Count; ++I) {
                const TPixel Pixel{Want[I], Want[I], Want[I]};
                EXPECT_EQ(Across.GetPixel(I, L), Pixel) << "across, " << Lines << " lines, list " << I;
                EXPECT_EQ(Down.GetPixel(L, I), Pixel) << "down, " << Lines << " lines, list " << I;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, FilteredResizeFastAtLevel,
                         testing::Values(TCpuLevel::Reference, TCpuLevel::Portable, TCpuLevel::Avx2, TCpuLevel::Avx512),
                         CpuLevelTestName);

// All passes give the same bytes, so only the table shows which ones a level
// runs: the reference level must run the reference passes and nothing else.
TEST(FilteredResizeFast, EachLevelTakesItsOwnPasses)
{
    EXPECT_EQ(&PassesFor(TCpuLevel::Reference), &ReferencePasses);
    EXPECT_EQ(&PassesFor(TCpuLevel::Portable), &PortablePasses);
    EXPECT_EQ(&PassesFor(TCpuLevel::Avx2), &Avx2Passes);
    EXPECT_EQ(&PassesFor(TCpuLevel::Avx512), &Avx512Passes);
}

}  // namespace
