// TIFF files, read as the program reads a file: pixels equal a decode by
// ImageMagick (or, for CMYK, the plain conversion computed apart), 8-bit
// gray and palette pictures kept as 8-bit bitmaps, transparency laid over
// the background, the first page of several with a warning, the
// Orientation tag told but not applied, files under other names, damaged
// files and the claimed extent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "codec_test_support.h"
#include "pictures/errors.h"
#include "pictures/picture.h"
#include "pictures/picture_file.h"
#include "pictures/stream.h"
#include "pictures/tiff/tiff_bitmap.h"
#include "tests/support/tiff_bytes.h"

namespace {

using namespace codec_test;

constexpr uint32_t Blue = 0x2060A0;

// The reference's pixels as R,G,B.
std::vector<uint8_t> RgbOf(const TNetpbm& Ref)
{
    return Ref.Channels == 1 ? GrayToRgb(Ref.Samples) : Ref.Samples;
}

int LargestDifference(const std::vector<uint8_t>& A, const std::vector<uint8_t>& B)
{
    int Largest = 0;
    for (size_t I = 0; I < std::min(A.size(), B.size()); ++I)
        Largest = std::max(Largest, std::abs(int(A[I]) - int(B[I])));
    return Largest;
}

TEST(TiffRead, PicturesEqualTheirReferences)
{
    const struct {
        const char* File;
        const char* Reference;
        int Bits;       // of the bitmap read
        int Tolerance;  // largest difference of a sample
    } Cases[] = {
        {"tiff/rgb8_none_ladybird_96x60.tif", "jpeg/ref/c420_ladybird_96x60.ppm", 24, 0},
        {"tiff/rgb8_lzw_ladybird_96x60.tif", "jpeg/ref/c420_ladybird_96x60.ppm", 24, 0},
        {"tiff/rgb8_zip_garden_96x60.tif", "jpeg/ref/c444_garden_96x60.ppm", 24, 0},
        {"tiff/rgb8_packbits_garden_96x60.tif", "jpeg/ref/crst_garden_96x60.ppm", 24, 0},
        {"tiff/rgb8_tiled_ladybird_96x60.tif", "jpeg/ref/c420_ladybird_96x60.ppm", 24, 0},
        {"tiff/rgb8_bigtiff_ladybird_96x60.tif", "jpeg/ref/c420_ladybird_96x60.ppm", 24, 0},
        {"tiff/gray8_dune_96x60.tif", "jpeg/ref/gray_dune_96x60_236.pgm", 8, 0},
        {"tiff/gray8_miniswhite_dune_96x60.tif", "jpeg/ref/gray_dune_96x60_236.pgm", 8, 0},
        {"tiff/cmyk8_garden_96x60.tif", "tiff/ref/cmyk8_garden_96x60.ppm", 24, 0},
        {"tiff/cmyk16_garden_96x60.tif", "tiff/ref/cmyk16_garden_96x60.ppm", 24, 0},
        // Through libtiff's RGBA reader; ImageMagick decodes these with the
        // same libtiff and libjpeg, so they agree exactly.
        {"tiff/bilevel_g4_ladybird_96x60.tif", "tiff/ref/bilevel_g4_ladybird_96x60.ppm", 24, 0},
        {"tiff/rgb8_planar_ladybird_96x60.tif", "jpeg/ref/c420_ladybird_96x60.ppm", 24, 0},
        {"tiff/jpeg_ycbcr_ladybird_96x60.tif", "tiff/ref/jpeg_ycbcr_ladybird_96x60.ppm", 24, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        TLoaded Loaded = Load(Corpus(C.File));
        const TNetpbm Ref = ReadNetpbm(Corpus(C.Reference));
        const TBitmap& Bitmap = Loaded.Picture.Bitmap();
        EXPECT_EQ(Bitmap.Width(), Ref.Width);
        EXPECT_EQ(Bitmap.Height(), Ref.Height);
        EXPECT_EQ(Bitmap.BitsPerPixel(), C.Bits);
        EXPECT_LE(LargestDifference(Rgb(Bitmap), RgbOf(Ref)), C.Tolerance);
        EXPECT_EQ(Rgb(Bitmap).size(), RgbOf(Ref).size());
        EXPECT_TRUE(Loaded.Warnings.empty());
    }
}

// 16-bit samples, and palettes' 16-bit colour maps, against ImageMagick's
// 16-bit decode, each rounded to the nearest of 8 bits: v * 255 / 65535.
TEST(TiffRead, SixteenBitSamplesAreRoundedToEight)
{
    const struct {
        const char* Name;
        int Bits;  // of the bitmap read
    } Cases[] = {
        {"rgb16_garden_96x60", 24},
        {"gray16_dune_96x60", 24},
        {"palette_ladybird_96x60", 8},
        {"palette8_ladybird_96x60", 8},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TWidePam Ref = ReadWidePam(Corpus(std::string("tiff/ref/") + C.Name + ".pam"));
        std::vector<uint8_t> Expected;
        for (const uint32_t V : Ref.Samples)
            for (int Copy = 0; Copy < (Ref.Channels == 1 ? 3 : 1); ++Copy)
                Expected.push_back(uint8_t((V * 255 + 32767) / 65535));
        TLoaded Loaded = Load(Corpus(std::string("tiff/") + C.Name + ".tif"));
        EXPECT_EQ(Loaded.Picture.Bitmap().BitsPerPixel(), C.Bits);
        EXPECT_TRUE(Rgb(Loaded.Picture.Bitmap()) == Expected);
    }
}

TEST(TiffRead, GrayAndPaletteKeepTheirTables)
{
    TLoaded Gray = Load(Corpus("tiff/gray8_miniswhite_dune_96x60.tif"));
    ASSERT_EQ(Gray.Picture.Bitmap().ColorTable().size(), 256u);
    EXPECT_EQ(Gray.Picture.Bitmap().ColorTable()[200], (TRGBQuad{200, 200, 200, 0}));
    // A 4-bit palette: its 16 entries, each 16-bit value rounded to 8 bits.
    TLoaded Palette = Load(Corpus("tiff/palette_ladybird_96x60.tif"));
    EXPECT_EQ(Palette.Picture.Bitmap().ColorTable().size(), 16u);
}

// Unassociated alpha over the background, made 8 bits with one rounding:
// 255 * (c * a + bg/255 * Max * (Max - a)) / Max^2 to the nearest.
std::vector<uint8_t> OverBackground(const TWidePam& Pam, uint32_t Background)
{
    const uint64_t Bg[3] = {(Background >> 16) & 0xFF, (Background >> 8) & 0xFF, Background & 0xFF};
    const uint64_t Max = Pam.Max, Whole = Max * Max;
    std::vector<uint8_t> Rgb;
    for (size_t I = 0; I < Pam.Samples.size(); I += 4)
        for (size_t C = 0; C < 3; ++C) {
            const uint64_t A = Pam.Samples[I + 3];
            Rgb.push_back(
                uint8_t(((Pam.Samples[I + C] * A + Bg[C] * Max / 255 * (Max - A)) * 255 + Whole / 2) / Whole));
        }
    return Rgb;
}

TEST(TiffRead, AlphaIsLaidOverTheBackground)
{
    for (const char* Name : {"rgba8_ladybird_96x60", "rgba16_garden_96x60"})
        for (const uint32_t Background : {DefaultBackground, Blue}) {
            SCOPED_TRACE(std::string(Name) + " over " + std::to_string(Background));
            const TWidePam Ref = ReadWidePam(Corpus(std::string("tiff/ref/") + Name + ".pam"));
            TLoaded Loaded = Load(Corpus(std::string("tiff/") + Name + ".tif"), Background);
            EXPECT_EQ(Loaded.Picture.Bitmap().BitsPerPixel(), 24);
            EXPECT_TRUE(Rgb(Loaded.Picture.Bitmap()) == OverBackground(Ref, Background));
            // The first column is transparent.
            EXPECT_EQ(Rgb(Loaded.Picture.Bitmap())[0], Background >> 16);
        }
}

// Premultiplied colour is laid over the background as it stands; ImageMagick
// takes the alpha out first and rounds on the way, so they agree within 1.
TEST(TiffRead, AssociatedAlphaIsLaidOverTheBackground)
{
    for (const auto& [Background, Suffix] : {std::pair{DefaultBackground, "white"}, std::pair{Blue, "2060a0"}}) {
        SCOPED_TRACE(Suffix);
        TLoaded Loaded = Load(Corpus("tiff/rgba8_associated_ladybird_96x60.tif"), Background);
        const TNetpbm Ref =
            ReadNetpbm(Corpus(std::string("tiff/ref/rgba8_associated_ladybird_96x60_") + Suffix + ".ppm"));
        EXPECT_LE(LargestDifference(Rgb(Loaded.Picture.Bitmap()), Ref.Samples), 1);
        // The first row is transparent.
        EXPECT_EQ(Rgb(Loaded.Picture.Bitmap())[5], Background & 0xFF);
    }
}

TEST(TiffRead, FirstPageOfManyWithAWarning)
{
    TLoaded Three = Load(Corpus("tiff/pages3_ladybird_96x60.tif"));
    EXPECT_TRUE(Rgb(Three.Picture.Bitmap()) == ReadNetpbm(Corpus("jpeg/ref/c420_ladybird_96x60.ppm")).Samples);
    EXPECT_EQ(Three.Warnings,
              std::vector<std::string>{"Only the first page of the TIFF file is read; 2 more pages were left out"});
    TTempFolder Folder;
    const struct {
        uint32_t Pages;
        const char* Warning;
    } Cases[] = {
        {2, "Only the first page of the TIFF file is read; 1 more page was left out"},
        {20000, "Only the first page of the TIFF file is read; 9999 or more pages were left out"},
    };
    for (const auto& C : Cases) {
        const std::string File = Folder / "pages.tif";
        WriteBytes(File, tiff_bytes::Pages(C.Pages));
        EXPECT_EQ(Load(File).Warnings, std::vector<std::string>{C.Warning});
    }
}

TEST(TiffRead, OrientationIsToldButTheRowsStayAsStored)
{
    for (const auto& [File, Orientation] :
         {std::pair{"tiff/orient6_ladybird_96x60.tif", 6}, std::pair{"tiff/rgb8_lzw_ladybird_96x60.tif", 1}}) {
        SCOPED_TRACE(File);
        EXPECT_EQ(TPictureFile(Corpus(File)).ClaimedExtent()->Orientation, Orientation);
        TStream Stream(ReadBytes(Corpus(File)));
        TTiffBitmap Bitmap;
        Bitmap.LoadFromStream(Stream);
        EXPECT_TRUE(Rgb(Bitmap) == ReadNetpbm(Corpus("jpeg/ref/c420_ladybird_96x60.ppm")).Samples);
    }
}

TEST(TiffRead, UnderAJpegOrBmpNameIsReadByItsContentWithAWarning)
{
    TTempFolder Folder;
    const TNetpbm Ref = ReadNetpbm(Corpus("jpeg/ref/c420_ladybird_96x60.ppm"));
    for (const char* Extension : {"jpg", "bmp", "TIFF"}) {
        SCOPED_TRACE(Extension);
        const std::string File = Folder / (std::string("ladybird.") + Extension);
        std::filesystem::copy_file(Corpus("tiff/rgb8_lzw_ladybird_96x60.tif"), File);
        const std::optional<TPictureExtent> Claimed = TPictureFile(File).ClaimedExtent();
        ASSERT_TRUE(Claimed);
        EXPECT_EQ(Claimed->Width, 96);
        EXPECT_EQ(Claimed->Height, 60);
        TLoaded Loaded = Load(File);
        EXPECT_TRUE(Rgb(Loaded.Picture.Bitmap()) == Ref.Samples);
        const std::vector<std::string> Warnings =
            std::string(Extension) == "TIFF"
                ? std::vector<std::string>{}
                : std::vector<std::string>{std::string("TIFF data under a .") + Extension + " name; read as TIFF"};
        EXPECT_EQ(Loaded.Warnings, Warnings);
    }
}

TEST(TiffRead, ClaimedExtentCountsTheWorkingBuffers)
{
    const struct {
        const char* File;
        uint64_t DecodedBytes;
    } Cases[] = {
        // The bitmap's 60 rows of 288 bytes, one strip decoded whole and
        // the row it is read into; libtiff reads one uncompressed strip as
        // strips of 28 rows, about 8 KiB.
        {"tiff/rgb8_none_ladybird_96x60.tif", 288 * 60 + 288 * 28 + 288},
        // Strips of 16 rows.
        {"tiff/rgb8_lzw_ladybird_96x60.tif", 288 * 60 + 288 * 16 + 288},
        // Tiles of 32x16: a band of three tiles across and one tile.
        {"tiff/rgb8_tiled_ladybird_96x60.tif", 288 * 60 + 3 * 96 * 16 + 96 * 16},
        // 4-bit indices into an 8-bit bitmap: rows of 96 and 48 bytes.
        {"tiff/palette_ladybird_96x60.tif", 96 * 60 + 48 * 60 + 48},
        // The RGBA reader's raster, a strip of 16 rows decoded to R,G,B, and
        // a row of YCbCr samples subsampled 2x2: 96 Y and 48 Cb and Cr per
        // two rows.
        {"tiff/jpeg_ycbcr_ladybird_96x60.tif", 288 * 60 + 4 * 96 * 60 + 288 * 16 + 144},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        const std::optional<TPictureExtent> Claimed = TPictureFile(Corpus(C.File)).ClaimedExtent();
        ASSERT_TRUE(Claimed);
        EXPECT_EQ(*Claimed, (TPictureExtent{96, 60, C.DecodedBytes, std::filesystem::file_size(Corpus(C.File))}));
    }
}

TEST(TiffRead, FailuresKeepThePictureShownBefore)
{
    ExpectFailuresKeepThePicture(
        "tiff/rgb8_none_ladybird_96x60.tif",
        {
            {"tiff/rgb8_lzw_ladybird_96x60_truncated.tif",
             "The TIFF data is damaged: Failed to read directory at offset 21506"},
            {"tiff/jpeg_data_named.tif", "The file is not TIFF data: it does not begin with \"II*\" or \"MM*\""},
        });
}

TEST(TiffRead, DamagedAndHugeFilesAreRefusedInWords)
{
    TTempFolder Folder;
    const struct {
        const char* Name;
        tiff_bytes::TBytes Bytes;
        const char* Message;
    } Cases[] = {
        {"100000x100000 in a few hundred bytes", tiff_bytes::Gray(100000, 100000, 8, tiff_bytes::TBytes(200, 0), 200),
         "A picture of 100000x100000 pixels"},
        {"uncompressed, far larger than the file", tiff_bytes::Gray(20000, 20000, 1, tiff_bytes::TBytes(200, 0), 200),
         "The TIFF data is damaged: its uncompressed picture takes 400000000 bytes, more than the file's 310"},
        {"a strip claiming 4 GB", tiff_bytes::Gray(64, 64, 5, tiff_bytes::TBytes(200, 0x80), 0xF0000000u),
         "The TIFF data is damaged"},
        {"LZW data of noise", tiff_bytes::Gray(64, 64, 5, tiff_bytes::TBytes(200, 0xFF), 200),
         "The TIFF data is damaged"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string File = Folder / "bad.tif";
        WriteBytes(File, C.Bytes);
        try {
            Load(File);
            ADD_FAILURE() << "loaded";
        } catch (const EError& E) {
            EXPECT_NE(std::string(E.what()).find(C.Message), std::string::npos) << E.what();
        }
    }
}

}  // namespace
