// The picture's road - loading and rendering - and the composition onto the
// preview picture, driven as the window drives them: a file, the options of
// the controls, and what the preview and the title show afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "app/load_picture.h"
#include "app/render_picture.h"
#include "app/workflow.h"
#include "pictures/bitmap_rows.h"
#include "pixel/errors.h"
#include "pixel/random.h"
#include "pixel/spline_filter.h"
#include "tests/app/workflow_fixture.h"
#include "tests/support/corpus.h"
#include "tests/support/file_bytes.h"
#include "tests/support/jpeg_layout.h"

namespace {

class Workflow : public testing::Test {
protected:
    // What the window takes from a session besides the preview.
    struct TSession {
        std::string Title;
        bool TileEnabled = false;
        std::vector<std::string> Warnings;
    };

    // Loads and renders File under O as the window's session does, and
    // shows the rendered picture; the title changes only when it loads.
    TSession Render(const std::string& File, const TScaleOptions& O)
    {
        TPicture Left;
        TLoadedPicture Loaded;
        try {
            Loaded = Loader.Load(File, O, &Left);
        } catch (...) {
            if (Left.Graphic())
                Core.ShowLeftByFailedLoad(std::move(Left));
            throw;
        }
        const TSession Session{Loaded.Title(), Loaded.SmallerThanBox(O), Loaded.Warnings};
        ShownTitle = Session.Title;
        Core.Show(RenderPicture(std::move(Loaded), O));
        return Session;
    }

    // Writes Bitmap as a BMP file of the folder and gives its path.
    std::string Save(const TBitmap& Bitmap, const std::string& Name)
    {
        const std::string Path = Folder / Name;
        Bitmap.SaveToFile(Path);
        return Path;
    }

    // The composed preview picture as 24-bit pixels.
    TFastBmp Shown() { return TFastBmp::CreateFromBitmap(TBitmapRows(Core.Preview().Bitmap())); }

    TTempFolder Folder;
    TPictureLoader Loader;
    TWorkflow Core;
    std::string ShownTitle;
};

// The result of a render of File under O by a loader of its own.
TFastBmp ResultOf(const std::string& File, const TScaleOptions& O)
{
    return RenderPicture(LoadPicture(File, O), O).Result;
}

// The chain's result next to the same operations done by hand on the source.
TEST_F(Workflow, DefaultsFilterThenSharpenByOne)
{
    const std::string File = Save(PhotoLike(160, 100, 1), "a.bmp");
    Render(File, BoxOptions(80, 60));

    TFastBmp Expected = TFastBmp::CreateBlank(80, 50);
    SourceOf(File).FilteredResize(Expected, SplineFilter, 2.0f);
    Expected.Sharpen(1);
    ASSERT_NE(Core.CurrentResult(), nullptr);
    EXPECT_EQ(Bytes(*Core.CurrentResult()), Bytes(Expected));
}

TEST_F(Workflow, SharpnessBelowZeroBlursOnlyAndZeroDoesNeither)
{
    const std::string File = Save(PhotoLike(160, 100, 2), "a.bmp");
    for (const int Sharpness : {-3, 0}) {
        TScaleOptions O = BoxOptions(80, 60);
        O.Sharpness = Sharpness;
        Render(File, O);
        TFastBmp Expected = TFastBmp::CreateBlank(80, 50);
        SourceOf(File).FilteredResize(Expected, SplineFilter, 2.0f);
        if (Sharpness < 0)
            Expected.Blur(3);
        EXPECT_EQ(Bytes(*Core.CurrentResult()), Bytes(Expected)) << "sharpness " << Sharpness;
    }
}

TEST_F(Workflow, EffectsRunInTheirOrderOnTheFreshResize)
{
    const std::string File = Save(PhotoLike(50, 40, 3), "a.bmp");
    TScaleOptions O = BoxOptions(100, 60);
    O.Filter = false;
    O.Sharpness = 2;
    O.Spray = 3;
    O.Gray = true;
    O.Flip = true;
    O.Flop = true;
    O.Rotation = 3;
    RandSeed = 7;
    Render(File, O);

    RandSeed = 7;
    TFastBmp Expected = TFastBmp::CreateBlank(75, 60);
    SourceOf(File).Resize(Expected);
    Expected.Sharpen(2);
    Expected.Spray(3);
    Expected.Grayscale();
    Expected.Flip();
    Expected.Flop();
    Expected.RotateCCW();
    EXPECT_EQ(Bytes(*Core.CurrentResult()), Bytes(Expected));
    // The quarter turn: 75x60 turns to 60x75, centred again in the box.
    const TTargetGeometry& G = Core.KeptGeometry();
    EXPECT_EQ(G.ResultWidth, 60);
    EXPECT_EQ(G.ResultHeight, 75);
    EXPECT_EQ(G.OffsetX, 20);
    EXPECT_EQ(G.OffsetY, -7);
}

TEST_F(Workflow, HalfTurnIsFlipAndFlopWithTheGeometryUnchanged)
{
    const std::string File = Save(PhotoLike(100, 50, 4), "a.bmp");
    TScaleOptions O = BoxOptions(40, 30);
    Render(File, O);
    const std::vector<uint8_t> Plain = Bytes(*Core.CurrentResult());
    const TTargetGeometry Before = Core.KeptGeometry();

    O.Rotation = 1;
    Render(File, O);
    O.Rotation = 0;
    O.Flip = O.Flop = true;
    EXPECT_NE(Bytes(*Core.CurrentResult()), Plain);
    EXPECT_EQ(Bytes(*Core.CurrentResult()), Bytes(ResultOf(File, O)));
    const TTargetGeometry& After = Core.KeptGeometry();
    EXPECT_EQ(After.ResultWidth, Before.ResultWidth);
    EXPECT_EQ(After.ResultHeight, Before.ResultHeight);
    EXPECT_EQ(After.OffsetX, Before.OffsetX);
    EXPECT_EQ(After.OffsetY, Before.OffsetY);
}

TEST_F(Workflow, TileWithoutFilterComposesExactlyTheTiling)
{
    const TBitmap Tile = PhotoLike(100, 100, 5);
    const std::string File = Save(Tile, "tile.bmp");
    TScaleOptions O = BoxOptions(400, 300);
    O.Tile = true;
    O.Filter = false;
    O.Sharpness = 0;
    const TSession R = Render(File, O);
    EXPECT_TRUE(R.TileEnabled);
    const TFastBmp Picture = Shown();
    const TFastBmp Source = TFastBmp::CreateFromBitmap(TBitmapRows(Tile));
    ASSERT_EQ(Picture.Width(), 400);
    ASSERT_EQ(Picture.Height(), 300);
    for (int Y = 0; Y < 300; ++Y)
        for (int X = 0; X < 400; ++X)
            ASSERT_EQ(Picture.GetPixel(X, Y), Source.GetPixel(X % 100, Y % 100)) << X << "," << Y;
}

TEST_F(Workflow, FitStretchesOverTheWholeBox)
{
    const std::string File = Save(PhotoLike(1000, 500, 6), "wide.bmp");
    TScaleOptions O = BoxOptions(400, 300);
    O.Fit = true;
    O.Sharpness = 0;
    Render(File, O);
    TFastBmp Expected = TFastBmp::CreateBlank(400, 300);
    SourceOf(File).FilteredResize(Expected, SplineFilter, 2.0f);
    EXPECT_EQ(Bytes(*Core.CurrentResult()), Bytes(Expected));
    EXPECT_EQ(Core.KeptGeometry().OffsetX, 0);
    EXPECT_EQ(Core.KeptGeometry().OffsetY, 0);
    EXPECT_EQ(Bytes(Shown()), Bytes(Expected));
}

TEST_F(Workflow, CenterOffThenOnAgainComposesFromTheKeptResult)
{
    const std::string File = Save(PhotoLike(1000, 500, 7), "wide.bmp");
    TScaleOptions O = BoxOptions(400, 300);
    Render(File, O);
    const TFastBmp Result = TFastBmp::CreateCopy(*Core.CurrentResult());

    O.Center = false;
    Core.ShowResult(O);
    EXPECT_EQ(Bytes(Shown()), Bytes(Result));

    O.Center = true;
    Core.ShowResult(O);
    const TFastBmp Picture = Shown();
    ASSERT_EQ(Picture.Width(), 400);
    ASSERT_EQ(Picture.Height(), 300);
    for (int Y = 0; Y < 300; ++Y)
        for (int X = 0; X < 400; X += 7) {
            const TPixel Expected = (Y < 50 || Y >= 250) ? TPixel{0, 0, 0} : Result.GetPixel(X, Y - 50);
            ASSERT_EQ(Picture.GetPixel(X, Y), Expected) << X << "," << Y;
        }
    // Composing again without a render gives the same picture.
    Core.ShowResult(O);
    EXPECT_EQ(Bytes(Shown()), Bytes(Picture));
}

TEST_F(Workflow, PaletteSourceKeepsItsPaletteMarginsIncluded)
{
    // No pure black in the table: the margins take its darkest entry.
    std::vector<TRGBQuad> Table;
    for (int I = 0; I < 16; ++I)
        Table.push_back({uint8_t(60 + I * 12), uint8_t(90 + I * 10), uint8_t(70 + I * 11), 0});
    const std::string File = Save(Paletted(60, 20, Table), "pal.bmp");
    TScaleOptions O = BoxOptions(90, 60);
    Render(File, O);

    const TBitmap& Picture = Core.Preview().Bitmap();
    EXPECT_EQ(Picture.BitsPerPixel(), 8);
    EXPECT_EQ(Picture.ColorTable(), Table);
    EXPECT_EQ(Picture.Width(), 90);
    EXPECT_EQ(Picture.Height(), 60);
    std::set<int> Used;
    for (int Y = 0; Y < 60; ++Y)
        for (int X = 0; X < 90; ++X)
            Used.insert(Picture.ScanLine(Y)[X]);
    EXPECT_LT(*Used.rbegin(), 16);
    // Row 0 lies in the top margin (the result is 90x30 at (0, 15)).
    EXPECT_EQ(Picture.ScanLine(0)[0], 0) << "entry 0 is the table's darkest colour";
}

TEST_F(Workflow, SprayGoesOnWithTheSequenceBetweenRenders)
{
    const std::string File = Save(PhotoLike(80, 60, 8), "a.bmp");
    TScaleOptions O = BoxOptions(80, 60);
    O.Spray = 5;
    RandSeed = 0;
    Render(File, O);
    const std::vector<uint8_t> First = Bytes(*Core.CurrentResult());
    Render(File, O);
    EXPECT_NE(Bytes(*Core.CurrentResult()), First);

    RandSeed = 0;
    EXPECT_EQ(Bytes(ResultOf(File, O)), First);
}

TEST_F(Workflow, SessionGivesTitleTileEnablingAndPreviewSize)
{
    const struct {
        int Width, Height;
        bool TileEnabled;
    } Cases[] = {{399, 299, true}, {400, 299, false}, {399, 300, false}, {800, 600, false}};
    for (const auto& C : Cases) {
        const std::string File = Save(PhotoLike(C.Width, C.Height, 9), "s.bmp");
        const TSession R = Render(File, BoxOptions(400, 300));
        EXPECT_EQ(R.Title, File + " " + std::to_string(C.Width) + "x" + std::to_string(C.Height));
        EXPECT_EQ(R.TileEnabled, C.TileEnabled) << C.Width << "x" << C.Height;
        EXPECT_EQ(Core.Preview().Graphic()->Width(), 400);
        EXPECT_EQ(Core.Preview().Graphic()->Height(), 300);
    }
}

TEST_F(Workflow, FailedLoadLeavesResultGeometryAndTitle)
{
    const std::string Good = Save(PhotoLike(40, 30, 11), "a.bmp");
    const std::string Bad = Folder / "broken.bmp";
    std::ofstream(Bad) << "BM not really a bitmap";
    Render(Good, BoxOptions(400, 300));
    const std::vector<uint8_t> Result = Bytes(*Core.CurrentResult());
    const std::string Title = ShownTitle;

    EXPECT_THROW(Render(Bad, BoxOptions(400, 300)), EError);
    EXPECT_EQ(Bytes(*Core.CurrentResult()), Result);
    EXPECT_EQ(ShownTitle, Title);
    EXPECT_EQ(Core.KeptGeometry().ResultWidth, 400);
}

// A file that no reader takes, down to the JPEG decoder's retry, leaves the
// empty picture that retry left in the preview; one that its own reader
// refuses leaves the preview as it was.
TEST_F(Workflow, FailedLoadLeavesThePreviewAsTheReadersLeftIt)
{
    const std::string Good = Save(PhotoLike(40, 30, 17), "a.bmp");
    Render(Good, BoxOptions(40, 30));
    const std::vector<uint8_t> Picture = Bytes(Shown());
    EXPECT_THROW(Render(Corpus("jpeg/jpeg_data_named.bmp"), BoxOptions(40, 30)), EError);
    EXPECT_EQ(Bytes(Shown()), Picture);

    EXPECT_THROW(Render(Corpus("jpeg/empty_0bytes.bmp"), BoxOptions(40, 30)), EError);
    ASSERT_NE(Core.Preview().Graphic(), nullptr);
    EXPECT_TRUE(Core.Preview().Graphic()->Empty());
}

TEST_F(Workflow, DestinationTooLargeIsRefusedAndThePreviewKept)
{
    const std::string Good = Save(PhotoLike(400, 30, 12), "a.bmp");
    const std::string Narrow = Save(PhotoLike(1, 3000, 13), "narrow.bmp");
    TScaleOptions O = BoxOptions(4096, 300);
    O.SidePriority = 2; // "X": 4096 x 12288000 rows
    Render(Good, O);
    const std::vector<uint8_t> Result = Bytes(*Core.CurrentResult());
    const std::vector<uint8_t> Picture = Bytes(Shown());
    const std::string Title = ShownTitle;

    try {
        Render(Narrow, O);
        FAIL() << "no error";
    } catch (const EPictureTooLarge& E) {
        EXPECT_NE(std::string(E.what()).find("4096x12288000"), std::string::npos) << E.what();
    }
    EXPECT_EQ(Bytes(*Core.CurrentResult()), Result);
    EXPECT_EQ(Bytes(Shown()), Picture);
    EXPECT_EQ(ShownTitle, Title);
}

// A gray picture of 46000 x 46000 pixels fits an 8-bit bitmap but not the
// 24-bit source buffer. It is refused with the buffer's own message before it
// is decoded, and the preview, the result and the title stay as they were.
TEST_F(Workflow, SourceTooLargeIsRefusedBeforeDecodingAndThePreviewKept)
{
    std::vector<uint8_t> Huge = ReadBytes(Corpus("jpeg/gray_dune_96x60.jpg"));
    const TJpegLayout Layout = FindJpegLayout(Huge);
    SetJpegSize(Huge, Layout, 46000, 46000);
    // Data enough for one bit per 8 x 8 block, the least the decoder takes.
    Huge.resize(Layout.HeaderEnd + 5750 * 5750 / 8 + 1);
    WriteBytes(Folder / "huge.jpg", Huge);
    const std::string Good = Save(PhotoLike(40, 30, 16), "a.bmp");
    Render(Good, BoxOptions(400, 300));
    const std::vector<uint8_t> Result = Bytes(*Core.CurrentResult());
    const std::vector<uint8_t> Picture = Bytes(Shown());
    const std::string Title = ShownTitle;

    try {
        Render(Folder / "huge.jpg", BoxOptions(400, 300));
        FAIL() << "no error";
    } catch (const EPictureTooLarge& E) {
        EXPECT_STREQ(E.what(), "A picture of 46000x46000 pixels needs 6348000000 bytes of memory, more than the "
                               "2147483647 bytes a picture may hold");
    }
    EXPECT_EQ(Bytes(*Core.CurrentResult()), Result);
    EXPECT_EQ(Bytes(Shown()), Picture);
    EXPECT_EQ(ShownTitle, Title);
}

TEST_F(Workflow, ClearedPreviewComposesNothingLater)
{
    const std::string File = Save(PhotoLike(40, 30, 14), "a.bmp");
    Render(File, BoxOptions(400, 300));
    Core.ClearPreview();
    Core.ShowResult(BoxOptions(400, 300));
    EXPECT_EQ(Core.CurrentResult(), nullptr);
    EXPECT_EQ(Core.Preview().Graphic(), nullptr);
}

// A JPEG file cut short is shown as far as it could be read, with libjpeg's
// warnings in its own words: the corpus's file cut at 55 %, and a file cut
// here at two thirds. A whole file and a BMP file give none, also right after
// a damaged one.
TEST_F(Workflow, DamagedJpegIsShownWithTheDecodersWarnings)
{
    const std::vector<uint8_t> Whole = ReadBytes(Corpus("jpeg/c420_q100_yellowflower_96x60.jpg"));
    WriteBytes(Folder / "cut.jpg", std::vector<uint8_t>(Whole.begin(), Whole.begin() + Whole.size() * 2 / 3));
    const std::vector<std::string> Cut = {"Premature end of JPEG file",
                                          "Corrupt JPEG data: premature end of data segment"};
    for (const std::string& File : {Corpus("jpeg/c420_ladybird_96x60_truncated.jpg"), Folder / "cut.jpg"}) {
        const TSession Session = Render(File, BoxOptions(80, 60));
        EXPECT_EQ(Session.Warnings, Cut) << File;
        EXPECT_EQ(Session.Title, File + " 96x60");
        ASSERT_NE(Core.CurrentResult(), nullptr);
        EXPECT_EQ(Render(Corpus("jpeg/c420_ladybird_96x60.jpg"), BoxOptions(80, 60)).Warnings,
                  std::vector<std::string>{});
        Render(File, BoxOptions(80, 60));
        EXPECT_EQ(Render(Save(PhotoLike(40, 30, 15), "a.bmp"), BoxOptions(80, 60)).Warnings,
                  std::vector<std::string>{});
    }
}

// A file that warns at each of its 43 restart markers, each time in other
// words, takes two lines: its first warning and how many more there were,
// also when its picture is taken again from the loader.
TEST_F(Workflow, ManyWarningsTakeTwoLines)
{
    const std::vector<std::string> Lines = {"Corrupt JPEG data: 9 extraneous bytes before marker 0xd0",
                                            "and 42 more warnings"};
    const std::string File = Corpus("jpeg/crst3b_444_ladybird_99x75_junk.jpg");
    EXPECT_EQ(Render(File, BoxOptions(80, 60)).Warnings, Lines);
    Loader.SetKeepDecoded(true);
    Render(File, BoxOptions(80, 60));
    TLoadedPicture Again = Loader.Load(File, BoxOptions(90, 60));
    EXPECT_FALSE(Again.Decoded);
    EXPECT_EQ(Again.Warnings, Lines);
}

}  // namespace
