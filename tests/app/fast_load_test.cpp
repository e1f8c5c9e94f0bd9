// --fast-load: a JPEG photo decoded at a reduced scale that keeps a margin
// over the result, upright sizes included; the result's geometry that of the
// full picture; close to the exact result; other pictures, a result near the
// source's size and Tile on the normal road; damaged data warned about alike.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/fast_load.h"
#include "app/load_picture.h"
#include "app/render_picture.h"
#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/picture.h"
#include "tests/support/corpus.h"
#include "tests/support/exif_blocks.h"
#include "tests/support/file_bytes.h"
#include "tests/support/psnr.h"
#include "tests/support/same_bitmap.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string Photo = "jpeg/c420_ladybird_96x60.jpg";

TScaleOptions Fast(int Width, int Height)
{
    return TScaleOptions{.BoxWidth = Width, .BoxHeight = Height, .Jpg = false, .FastLoad = true};
}

TBitmap Rendered(const std::string& File, const TScaleOptions& Options)
{
    return dynamic_cast<const TBitmap&>(*RenderPicture(LoadPicture(File, Options), Options).Preview.Graphic());
}

// The 96x60 photo into boxes whose results ask for a reduced scale or not:
// 3.5 times the result, each side rounded up, against 4/8 (48x30), the one
// scale at which both its sides come out whole.
TEST(FastLoad, TheSmallestScaleThatKeepsTheMarginIsDecoded)
{
    const struct {
        TScaleOptions Options;
        int Width, Height;  // decoded
    } Cases[] = {
        {Fast(4, 3), 48, 30},    // 14x11 at least: 1/4 is too coarse
        {Fast(10, 6), 48, 30},   // 35x21: 3/8 would be 36x22.5
        {Fast(13, 9), 48, 30},   // 46x28 (a 13x8 result)
        {Fast(16, 10), 96, 60},  // 56x35: 6/8 saves nothing
        {Fast(400, 300), 96, 60},
        // The box's side the result does not reach counts for nothing.
        {Fast(8, 300), 48, 30},
        // Fit stretches over the whole box, Tile lays the source at its own size.
        {[] { auto O = Fast(13, 9); O.Fit = true; return O; }(), 96, 60},
        {[] { auto O = Fast(8, 5); O.Tile = true; return O; }(), 96, 60},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Options.BoxWidth) + "x" + std::to_string(C.Options.BoxHeight));
        const TLoadedPicture Loaded = LoadPicture(Corpus(Photo), C.Options);
        EXPECT_EQ(Loaded.Source->Width(), C.Width);
        EXPECT_EQ(Loaded.Source->Height(), C.Height);
        EXPECT_EQ(Loaded.Title(), Corpus(Photo) + " 96x60");
    }
}

// A photo stored 96x60 and turned upright to 60x96 by its EXIF orientation:
// the margin is kept over the upright result, so the stored picture's least
// size has its sides exchanged.
TEST(FastLoad, TheMarginHoldsForTheUprightSides)
{
    TTempFolder Folder;
    TPicture Picture;
    LoadPictureFile(Picture, Corpus(Photo));
    TPictureMetadata Metadata;
    Metadata.Exif = MakeExif(TExifSpec{.Orientation = 6});
    WriteBytes(Folder / "turned.jpg", EncodeJpeg(Picture.Bitmap(), 90, Metadata));

    TScaleOptions Options = Fast(8, 13);
    Options.AutoOrient = true;
    // 28x46 upright at least, 46x28 as stored: 4/8, turned; no scale would
    // do for 28x46 as stored.
    EXPECT_EQ(FastLoadLeastSize(60, 96, true, Options), (TLeastSize{46, 28}));
    const TLoadedPicture Loaded = LoadPicture(Folder / "turned.jpg", Options);
    EXPECT_EQ(Loaded.Source->Width(), 30);
    EXPECT_EQ(Loaded.Source->Height(), 48);
    EXPECT_EQ(Loaded.Width(), 60);
    EXPECT_EQ(Loaded.Height(), 96);
}

// The result has the exact result's size and place, and stays within 40 dB
// of it, gray photos and progressive ones included.
TEST(FastLoad, ResultsStayAbove40DecibelsOfTheExactOnes)
{
    for (const char* File : {"jpeg/c420_ladybird_96x60.jpg", "jpeg/c444_garden_96x60.jpg",
                             "jpeg/cprog_raindrops_96x60.jpg", "jpeg/gray_dune_96x60.jpg"}) {
        for (const auto& [Width, Height] : {std::pair{4, 3}, {8, 5}, {10, 6}, {8, 14}}) {
            SCOPED_TRACE(std::string(File) + " " + std::to_string(Width) + "x" + std::to_string(Height));
            TScaleOptions Options = Fast(Width, Height);
            TLoadedPicture Loaded = LoadPicture(Corpus(File), Options);
            EXPECT_LT(Loaded.Source->Width(), 96);
            const TBitmap Reduced =
                dynamic_cast<const TBitmap&>(*RenderPicture(std::move(Loaded), Options).Preview.Graphic());
            Options.FastLoad = false;
            const TBitmap Exact = Rendered(Corpus(File), Options);
            ASSERT_EQ(Reduced.Width(), Exact.Width());
            ASSERT_EQ(Reduced.Height(), Exact.Height());
            EXPECT_GE(Psnr(Exact, Reduced), 40.0);
        }
    }
}

// Pictures that cannot shrink while they decode take the normal road, to the
// last byte: BMP, PCX and PNG pictures, a JPEG picture whose result is too
// near its own size, and one whose sides come out whole at no scale.
TEST(FastLoad, PicturesThatCannotShrinkGiveTheExactResult)
{
    const std::pair<const char*, TScaleOptions> Cases[] = {
        {"bmp/photo/ladybird_99x75_8bit_netpbm.bmp", Fast(8, 6)},
        {"pcx/p8_netpbm_ladybird_100x60.pcx", Fast(8, 6)},
        {"png/rgb8_netpbm_ladybird_99x75.png", Fast(8, 6)},
        {"jpeg/c420_ladybird_96x60.jpg", Fast(30, 20)},
        {"jpeg/c420_ladybird_99x75.jpg", Fast(8, 6)},
    };
    for (auto [File, Options] : Cases) {
        SCOPED_TRACE(File);
        const TBitmap Reduced = Rendered(Corpus(File), Options);
        Options.FastLoad = false;
        ExpectSameBitmap(Reduced, Rendered(Corpus(File), Options));
    }
}

// The window's loader keeps the picture a fast load decoded: an option
// change that asks for the same scale renders from it, the same result as a
// fresh load; one asking for another scale (fast load off, a larger box)
// reads the file again.
TEST(FastLoad, AKeptPictureServesLoadsAskingForItsScale)
{
    TPictureLoader Loader;
    Loader.SetKeepDecoded(true);
    const std::string File = Corpus(Photo);
    TScaleOptions Gray = Fast(10, 6);
    Gray.Gray = true;
    TScaleOptions Off = Fast(10, 6);
    Off.FastLoad = false;
    const struct {
        TScaleOptions Options;
        bool Decoded;
        int Width;  // decoded
    } Steps[] = {
        {Fast(10, 6), true, 48}, {Gray, false, 48},       {Fast(13, 9), false, 48}, {Fast(16, 10), true, 96},
        {Off, false, 96},        {Fast(10, 6), true, 48}, {Off, true, 96},
    };
    for (const auto& Step : Steps) {
        SCOPED_TRACE(std::to_string(&Step - Steps) + ": " + std::to_string(Step.Options.BoxWidth));
        TLoadedPicture Loaded = Loader.Load(File, Step.Options);
        EXPECT_EQ(Loaded.Decoded, Step.Decoded);
        EXPECT_EQ(Loaded.Source->Width(), Step.Width);
        EXPECT_EQ(Loaded.FullWidth, 96);
        EXPECT_EQ(Loaded.FullHeight, 60);
        const TRenderedPicture Kept = RenderPicture(std::move(Loaded), Step.Options);
        ExpectSameBitmap(dynamic_cast<const TBitmap&>(*Kept.Preview.Graphic()), Rendered(File, Step.Options));
    }
}

// A truncated file warns at the reduced scale as at the full size, and the
// rows its data does not reach are libjpeg's mid gray at both.
TEST(FastLoad, DamagedDataWarnsAsAtTheFullSize)
{
    const std::string File = Corpus("jpeg/c420_ladybird_96x60_truncated.jpg");
    TScaleOptions Options = Fast(8, 5);
    const TLoadedPicture Reduced = LoadPicture(File, Options);
    EXPECT_EQ(Reduced.Source->Width(), 48);
    Options.FastLoad = false;
    const TLoadedPicture Exact = LoadPicture(File, Options);
    EXPECT_EQ(Exact.Warnings, (std::vector<std::string>{"Premature end of JPEG file",
                                                        "Corrupt JPEG data: premature end of data segment"}));
    EXPECT_EQ(Reduced.Warnings, Exact.Warnings);

    std::vector<std::string> Warnings;
    const TBitmap Decoded = DecodeJpeg(ReadBytes(File), &Warnings, TLeastSize{20, 10});
    EXPECT_EQ(Warnings, Exact.Warnings);
    ASSERT_EQ(Decoded.Width(), 48);
    ASSERT_EQ(Decoded.Height(), 30);
    const TBitmap Full = DecodeJpeg(ReadBytes(File));
    const uint8_t* FullLast = Full.ScanLine(Full.Height() - 1);
    const uint8_t* Last = Decoded.ScanLine(Decoded.Height() - 1);
    for (int I = 0; I < 3 * Decoded.Width(); ++I) {
        EXPECT_EQ(Last[I], 128) << I;
        EXPECT_EQ(FullLast[I], 128) << I;
    }
}

}  // namespace
