// The target geometry: side-priority rules with their comparisons and
// extended-precision rounding, truncating offsets, the overrides, quarter
// turns and the output picture; and the options' ranges.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "app/geometry.h"
#include "app/options.h"
#include "app/load_picture.h"
#include "app/render_picture.h"
#include "tests/app/workflow_fixture.h"

// Found by the test framework next to the type; shows a failing geometry readably.
static void PrintTo(const TTargetGeometry& G, std::ostream* Out)
{
    *Out << G.ResultWidth << "x" << G.ResultHeight << " at (" << G.OffsetX << ", " << G.OffsetY << ")";
}

namespace {

constexpr int N = 0, M = 1, X = 2, Y = 3, None = -1;

double Aspect(int W, int H)
{
    return double(W) / double(H);
}

struct TGeometryCase {
    int SourceW, SourceH, BoxW, BoxH, Priority;
    TTargetGeometry Want;
};

TEST(ComputeGeometry, SidePriorityRules)
{
    const TGeometryCase Cases[] = {
        // Equal aspects: every rule gives the box.
        {800, 600, 400, 300, N, {400, 300, 0, 0}},
        {800, 600, 400, 300, M, {400, 300, 0, 0}},
        {800, 600, 400, 300, X, {400, 300, 0, 0}},
        {800, 600, 400, 300, Y, {400, 300, 0, 0}},
        // A wide source.
        {1000, 500, 400, 300, N, {400, 200, 0, 50}},
        {1000, 500, 400, 300, M, {600, 300, -100, 0}},
        {1000, 500, 400, 300, X, {400, 200, 0, 50}},
        {1000, 500, 400, 300, Y, {600, 300, -100, 0}},
        // A tall source.
        {500, 1000, 400, 300, N, {150, 300, 125, 0}},
        {500, 1000, 400, 300, M, {400, 800, 0, -250}},
        {500, 1000, 400, 300, X, {400, 800, 0, -250}},
        {500, 1000, 400, 300, Y, {150, 300, 125, 0}},
        // Ties go to the even side: 454.5, 451.5, 266.66...
        {3, 2, 400, 303, Y, {454, 303, -27, 0}},
        {3, 2, 400, 301, Y, {452, 301, -26, 0}},
        {3, 2, 400, 303, N, {400, 267, 0, 18}},
        // Offsets truncate toward zero: -3 / 2 is -1, -1 / 2 is 0.
        {403, 300, 400, 300, Y, {403, 300, -1, 0}},
        {401, 300, 400, 300, Y, {401, 300, 0, 0}},
        // 3 / 0.4 evaluated in extended precision lies just below 7.5.
        {2, 5, 3, 10, X, {3, 7, 0, 1}},
        // A very narrow source.
        {1, 1000, 400, 300, N, {0, 300, 200, 0}},
        {1, 1000, 400, 300, Y, {0, 300, 200, 0}},
        {1, 1000, 400, 300, M, {400, 400000, 0, (300 - 400000) / 2}},
        {1, 1000, 400, 300, X, {400, 400000, 0, -199850}},
        // No rule chosen: the box, whatever the source.
        {1, 1000, 400, 300, None, {400, 300, 0, 0}},
        {1000, 1, 400, 300, None, {400, 300, 0, 0}},
    };
    for (const TGeometryCase& C : Cases)
        EXPECT_EQ(ComputeGeometry(Aspect(C.SourceW, C.SourceH), C.BoxW, C.BoxH, C.Priority), C.Want)
            << "source " << C.SourceW << "x" << C.SourceH << " box " << C.BoxW << "x" << C.BoxH << " rule "
            << C.Priority;
}

// A plain double quotient would round 3 / 0.4 to exactly 7.5 and give 8.
TEST(ComputeGeometry, QuotientIsNotRoundedToDoubleFirst)
{
    ASSERT_EQ(3.0 / Aspect(2, 5), 7.5);
    EXPECT_EQ(ComputeGeometry(Aspect(2, 5), 3, 1, X).ResultHeight, 7);
}

TEST(ComputeGeometry, ExtremeProportionsStayInRange)
{
    // 715827882 x 1 is the widest source a picture may hold.
    const TTargetGeometry Wide = ComputeGeometry(715827882.0, 4096, 4096, M);
    EXPECT_EQ(Wide.ResultWidth, INT_MAX);
    EXPECT_EQ(Wide.ResultHeight, 4096);
    EXPECT_EQ(Wide.OffsetX, (4096 - INT_MAX) / 2);
    EXPECT_EQ(ComputeGeometry(1.0 / 715827882.0, 4096, 4096, X).ResultHeight, INT_MAX);
}

struct TChainCase {
    const char* Name;
    TScaleOptions Options;
    int SourceW, SourceH;
    TDestinationSize Dest;
    TOutputPlacement Out;
};

TScaleOptions With(bool Center, bool Fit, bool Tile, int Rotation, int Priority = N)
{
    TScaleOptions O;
    O.Center = Center;
    O.Fit = Fit;
    O.Tile = Tile;
    O.Rotation = Rotation;
    O.SidePriority = Priority;
    return O;
}

// The steps as the chain takes them, on a picture file of the source's size:
// geometry, destination, overrides, the turn (the turned buffer exchanges the
// destination's sides), output.
TEST(Geometry, DestinationOverridesTurnsAndOutputPicture)
{
    const TChainCase Cases[] = {
        {"fit, quarter turn: the box turns to 300x400 at (50, -50)", With(true, true, false, 2), 1000, 500,
         {400, 300}, {400, 300, 50, -50}},
        {"fit alone: the box at (0, 0)", With(false, true, false, 0), 1000, 500, {400, 300}, {400, 300, 0, 0}},
        {"center, N, quarter turn: 200x400 at (100, -50)", With(true, false, false, 3), 1000, 500, {400, 200},
         {400, 300, 100, -50}},
        {"neither, quarter turn: the exchanged result size", With(false, false, false, 2), 1000, 500, {400, 200},
         {200, 400, 0, 0}},
        {"neither, half turn: the result size", With(false, false, false, 1), 1000, 500, {400, 200},
         {400, 200, 0, 0}},
        {"center, half turn: the offsets stay", With(true, false, false, 1), 1000, 500, {400, 200},
         {400, 300, 0, 50}},
        {"tile alone: the box tiled, the result size shown", With(false, false, true, 0), 100, 100, {400, 300},
         {300, 300, 0, 0}},
        {"tile with center: the tiling at (0, 0)", With(true, false, true, 0), 100, 100, {400, 300},
         {400, 300, 0, 0}},
    };
    TTempFolder Folder;
    for (const TChainCase& C : Cases) {
        const TScaleOptions& O = C.Options;
        const std::string File = Folder / (std::to_string(C.SourceW) + "x" + std::to_string(C.SourceH) + ".bmp");
        PhotoLike(C.SourceW, C.SourceH, 1).SaveToFile(File);
        const TRenderedPicture Rendered = RenderPicture(LoadPicture(File, O), O);
        const TFastBmp& Result = Rendered.Result;
        const bool QuarterTurn = O.Rotation == 2 || O.Rotation == 3;
        EXPECT_EQ(QuarterTurn ? Result.Height() : Result.Width(), C.Dest.Width) << C.Name;
        EXPECT_EQ(QuarterTurn ? Result.Width() : Result.Height(), C.Dest.Height) << C.Name;
        const TOutputPlacement Out = OutputPlacement(Rendered.Geometry, O);
        EXPECT_EQ(Rendered.Preview.Graphic()->Width(), C.Out.Width) << C.Name;
        EXPECT_EQ(Rendered.Preview.Graphic()->Height(), C.Out.Height) << C.Name;
        EXPECT_EQ(Out.X, C.Out.X) << C.Name;
        EXPECT_EQ(Out.Y, C.Out.Y) << C.Name;
    }
}

TEST(Geometry, QuarterTurnExchangesTheResultSize)
{
    TTargetGeometry G{400, 200, 0, 50};
    AdjustForQuarterTurn(G, TScaleOptions{}, 200, 400);
    EXPECT_EQ(G, (TTargetGeometry{200, 400, 100, -50}));
}

// Shrink-only holds the result to the source: a result that would pass it in
// either direction takes the source's size, centred in the box; "Fit" holds
// each side on its own; "Tile" and results within the source are unchanged.
TEST(Geometry, ShrinkOnlyNeverPassesTheSource)
{
    struct TCase {
        int SourceWidth, SourceHeight, Priority;
        bool Fit, Tile;
        TTargetGeometry Want;
        TDestinationSize Buffer;
    };
    const TCase Cases[] = {
        {100, 50, 0, false, false, {100, 50, 150, 125}, {100, 50}},      // enlarged 4x: kept
        {1000, 500, 0, false, false, {400, 200, 0, 50}, {400, 200}},     // shrunk: as without
        {300, 100, 1, false, false, {300, 100, 50, 100}, {300, 100}},    // covering would be 900 wide
        {350, 400, 2, false, false, {350, 400, 25, -50}, {350, 400}},    // width 400 > 350
        {500, 200, 0, true, false, {400, 200, 0, 0}, {400, 200}},        // fit: height held
        {100, 500, -1, true, false, {100, 300, 0, 0}, {100, 300}},       // fit: width held
        {100, 50, 0, false, true, {400, 200, 0, 0}, {400, 300}},         // tile: unchanged
    };
    for (const TCase& C : Cases) {
        TScaleOptions O;
        O.SidePriority = C.Priority;
        O.Fit = C.Fit;
        O.Tile = C.Tile;
        O.ShrinkOnly = true;
        TTargetGeometry G = SourceGeometry(double(C.SourceWidth) / C.SourceHeight, C.SourceWidth, C.SourceHeight, O);
        const TDestinationSize Buffer = DestinationSize(G, O);
        ApplyOverrides(G, O);
        EXPECT_EQ(G, C.Want) << C.SourceWidth << "x" << C.SourceHeight << " priority " << C.Priority;
        EXPECT_EQ(Buffer.Width, C.Buffer.Width) << C.SourceWidth << "x" << C.SourceHeight;
        EXPECT_EQ(Buffer.Height, C.Buffer.Height) << C.SourceWidth << "x" << C.SourceHeight;
        // Off, the same source gets the rule's own geometry.
        O.ShrinkOnly = false;
        EXPECT_EQ(SourceGeometry(double(C.SourceWidth) / C.SourceHeight, C.SourceWidth, C.SourceHeight, O),
                  ComputeGeometry(double(C.SourceWidth) / C.SourceHeight, 400, 300, C.Priority));
    }
}

TEST(ScaleOptions, DefaultsOfAFirstStart)
{
    const TScaleOptions O;
    EXPECT_EQ(O.BoxWidth, 400);
    EXPECT_EQ(O.BoxHeight, 300);
    EXPECT_EQ(O.SidePriority, 0);
    EXPECT_TRUE(O.Center);
    EXPECT_FALSE(O.Fit);
    EXPECT_FALSE(O.Tile);
    EXPECT_TRUE(O.Filter);
    EXPECT_EQ(O.Sharpness, 1);
    EXPECT_EQ(O.Spray, 0);
    EXPECT_FALSE(O.Gray || O.Flip || O.Flop);
    EXPECT_EQ(O.Rotation, 0);
    EXPECT_TRUE(O.Jpg);
    EXPECT_EQ(O.Quality, 90);
}

TEST(ScaleOptions, ValuesFromElsewhereGoToTheNearestEndOfTheirRange)
{
    const TOptionRange BoxSideRange = OptionOf(&TScaleOptions::BoxWidth).Range;
    const TOptionRange SharpnessRange = OptionOf(&TScaleOptions::Sharpness).Range;
    const TOptionRange QualityRange = OptionOf(&TScaleOptions::Quality).Range;
    EXPECT_EQ(BoxSideRange.Nearest(0), 1);
    EXPECT_EQ(BoxSideRange.Nearest(5000), 4096);
    EXPECT_EQ(BoxSideRange.Nearest(int64_t(1) << 40), 4096);
    EXPECT_EQ(SharpnessRange.Nearest(-6), -5);
    EXPECT_EQ(QualityRange.Nearest(37), 37);

    TScaleOptions O;
    O.BoxWidth = -7;
    O.BoxHeight = 4097;
    O.SidePriority = -2;
    O.Sharpness = 9;
    O.Spray = 100;
    O.Rotation = 4;
    O.Quality = 0;
    O.Gray = true;
    const TScaleOptions R = InRange(O);
    EXPECT_EQ(R.BoxWidth, 1);
    EXPECT_EQ(R.BoxHeight, 4096);
    EXPECT_EQ(R.SidePriority, -1);
    EXPECT_EQ(R.Sharpness, 5);
    EXPECT_EQ(R.Spray, 99);
    EXPECT_EQ(R.Rotation, 3);
    EXPECT_EQ(R.Quality, 1);
    EXPECT_TRUE(R.Gray);
}

TEST(ScaleOptions, TheTableGivesEachOptionItsOwnNamesAndADefaultInItsRange)
{
    std::set<std::string> Flags, StoredKeys, Controls;
    for (const TScaleOption& Option : ScaleOptionTable()) {
        const int Default = Option.Default();
        EXPECT_EQ(Option.Range.Nearest(Default), Default) << Option.Name;
        // A choice has one word for each value of its range.
        std::set<int> Values;
        for (const TOptionChoice& Choice : Option.Choices) {
            EXPECT_EQ(Option.Range.Nearest(Choice.Value), Choice.Value) << Option.Name << " " << Choice.Word;
            Values.insert(Choice.Value);
        }
        if (Option.Kind() == TOptionKind::Choice) {
            EXPECT_EQ(Values.size(), Option.Choices.size()) << Option.Name;
            EXPECT_EQ(int(Values.size()), Option.Range.Max - Option.Range.Min + 1) << Option.Name;
        }
        // A name given twice would leave the second option out of reach.
        EXPECT_TRUE(!Option.Flag || Flags.insert(Option.Flag).second) << Option.Name;
        // An option without a flag of its own is kept by the window.
        EXPECT_TRUE(Option.Flag || (Option.StoredKey && Option.Control)) << Option.Name;
        EXPECT_TRUE(!Option.StoredKey || StoredKeys.insert(Option.StoredKey).second) << Option.Name;
        EXPECT_TRUE(!Option.Control || Controls.insert(Option.Control).second) << Option.Name;
    }
}

// The window's metadata choice stands for the three fields of kelvane-batch's
// options; fields that say the same as a choice are left as they are.
TEST(ScaleOptions, TheMetadataChoiceIsMadeOfTheMetadataFields)
{
    struct TCase {
        bool KeepProfile, KeepMetadata, StripLocation;
        int Choice;
    };
    const TScaleOption& Metadata = MetadataOption();
    for (const TCase& C : {TCase{false, false, false, MetadataNone}, TCase{true, false, false, MetadataProfile},
                           TCase{false, true, false, MetadataAll}, TCase{true, true, false, MetadataAll},
                           TCase{false, false, true, MetadataAllButLocation},
                           TCase{true, true, true, MetadataAllButLocation}}) {
        TScaleOptions O{.KeepMetadata = C.KeepMetadata, .KeepProfile = C.KeepProfile, .StripLocation = C.StripLocation};
        EXPECT_EQ(Metadata.Get(O), C.Choice) << C.KeepProfile << C.KeepMetadata << C.StripLocation;
        const TScaleOptions Before = O;
        Metadata.Set(O, C.Choice);
        EXPECT_TRUE(O.KeepProfile == Before.KeepProfile && O.KeepMetadata == Before.KeepMetadata &&
                    O.StripLocation == Before.StripLocation);
        // Any other choice sets the fields to stand for it alone.
        const int Other = (C.Choice + 1) % 4;
        Metadata.Set(O, Other);
        EXPECT_EQ(Metadata.Get(O), Other);
        EXPECT_EQ(int(O.KeepProfile) + int(O.KeepMetadata) + int(O.StripLocation), Other == MetadataNone ? 0 : 1);
    }
}

}  // namespace
