// WebP files, read as the program reads a file: pixels equal libwebp's own
// decoder (dwebp) or the pictures the files were made from, transparency
// laid over the background, an animation's first frame as shown, files
// under other names and damaged files; and WebP files written, read back
// with libwebp.
#include <gtest/gtest.h>
#include <webp/decode.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "codec_test_support.h"
#include "pictures/errors.h"
#include "pictures/picture.h"
#include "pictures/picture_file.h"
#include "pictures/webp/webp_writer.h"
#include "tests/support/exif_blocks.h"
#include "tests/support/webp_files.h"

namespace {

using namespace codec_test;

constexpr uint32_t Blue = 0x2060A0;

// R,G,B,A samples laid over Background: (c·a + bg·(255 − a) + 127) / 255.
std::vector<uint8_t> OverBackground(const std::vector<uint8_t>& Rgba, uint32_t Background)
{
    const unsigned Bg[3] = {(Background >> 16) & 0xFF, (Background >> 8) & 0xFF, Background & 0xFF};
    std::vector<uint8_t> Rgb;
    for (size_t I = 0; I < Rgba.size(); I += 4)
        for (int C = 0; C < 3; ++C)
            Rgb.push_back(uint8_t((Rgba[I + C] * Rgba[I + 3] + Bg[C] * (255 - Rgba[I + 3]) + 127) / 255));
    return Rgb;
}

void ExpectPixels(const TBitmap& Bitmap, int Width, int Height, const std::vector<uint8_t>& Rgb)
{
    EXPECT_EQ(Bitmap.Width(), Width);
    EXPECT_EQ(Bitmap.Height(), Height);
    EXPECT_EQ(Bitmap.BitsPerPixel(), 24);
    EXPECT_TRUE(codec_test::Rgb(Bitmap) == Rgb);
}

TEST(WebpRead, OpaquePicturesAndAnAnimationsFirstFrameEqualTheirReferences)
{
    const struct {
        const char* File;
        const char* Reference;
        std::vector<std::string> Warnings;
    } Cases[] = {
        {"webp/lossy_ladybird_99x75.webp", "webp/ref/lossy_ladybird_99x75.ppm", {}},
        {"webp/lossless_ladybird_99x75.webp", "webp/ref/lossless_ladybird_99x75.ppm", {}},
        {"webp/anim_lossless_3frames_96x60.webp", "webp/ref/anim_lossless_3frames_96x60_frame1.ppm",
         {"Only the first frame of the animation is read; 2 more frames were left out"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        TLoaded Loaded = Load(Corpus(C.File));
        const TNetpbm Ref = ReadNetpbm(Corpus(C.Reference));
        ExpectPixels(Loaded.Picture.Bitmap(), Ref.Width, Ref.Height, Ref.Samples);
        EXPECT_EQ(Loaded.Warnings, C.Warnings);
    }
}

TEST(WebpRead, AlphaIsLaidOverTheBackground)
{
    for (const char* Name : {"alpha_lossy_garden_96x60", "alpha_lossless_garden_96x60"})
        for (const uint32_t Background : {DefaultBackground, Blue}) {
            SCOPED_TRACE(std::string(Name) + " over " + std::to_string(Background));
            const TNetpbm Ref = ReadPam(Corpus(std::string("webp/ref/") + Name + ".pam"));
            TLoaded Loaded = Load(Corpus(std::string("webp/") + Name + ".webp"), Background);
            const std::vector<uint8_t> Expected = OverBackground(Ref.Samples, Background);
            ExpectPixels(Loaded.Picture.Bitmap(), Ref.Width, Ref.Height, Expected);
            // The first 16 columns are transparent, the last 10 rows opaque.
            const std::vector<uint8_t> Got = Rgb(Loaded.Picture.Bitmap());
            EXPECT_EQ(Got[0], Background >> 16);
            EXPECT_EQ(Got[2], Background & 0xFF);
            const size_t Opaque = size_t(55 * Ref.Width + 50);
            EXPECT_EQ(Got[3 * Opaque], Ref.Samples[4 * Opaque]);
        }
}

// gif2webp's frames carry the GIF's transparency: the first frame on its
// canvas over the background, as ImageMagick flattens the GIF's first frame.
TEST(WebpRead, AnimationFromAGifShowsItsFirstFrameOverTheBackground)
{
    for (const auto& [Background, Reference] : {std::pair{DefaultBackground, "white"}, std::pair{Blue, "2060a0"}}) {
        SCOPED_TRACE(Reference);
        TLoaded Loaded = Load(Corpus("webp/anim_gif2webp_2frames_99x75.webp"), Background);
        const TNetpbm Ref = ReadNetpbm(Corpus(std::string("webp/ref/anim_gif2webp_2frames_99x75_") + Reference + ".ppm"));
        ExpectPixels(Loaded.Picture.Bitmap(), Ref.Width, Ref.Height, Ref.Samples);
        EXPECT_EQ(Loaded.Warnings,
                  std::vector<std::string>{"Only the first frame of the animation is read; 1 more frame was left out"});
    }
}

TEST(WebpRead, ThousandsOfFramesCostOneAndTheCanvasIsTheAnimations)
{
    TTempFolder Folder;
    const std::string File = Folder / "frames.webp";
    WriteBytes(File, WebpAnimationOfPixels(3, 2, 5000));
    TLoaded Loaded = Load(File, Blue);
    // One red pixel in the corner; the rest of the canvas is transparent.
    std::vector<uint8_t> Expected = {0xFF, 0, 0};
    for (int I = 1; I < 6; ++I)
        Expected.insert(Expected.end(), {0x20, 0x60, 0xA0});
    ExpectPixels(Loaded.Picture.Bitmap(), 3, 2, Expected);
    EXPECT_EQ(Loaded.Warnings,
              std::vector<std::string>{"Only the first frame of the animation is read; 4999 more frames were left out"});
}

TEST(WebpRead, UnderAJpegOrBmpNameIsReadByItsContentWithAWarning)
{
    TTempFolder Folder;
    const TNetpbm Ref = ReadNetpbm(Corpus("webp/ref/lossy_ladybird_99x75.ppm"));
    for (const char* Extension : {"jpg", "bmp"}) {
        SCOPED_TRACE(Extension);
        const std::string File = Folder / (std::string("ladybird.") + Extension);
        std::filesystem::copy_file(Corpus("webp/lossy_ladybird_99x75.webp"), File);
        const std::optional<TPictureExtent> Claimed = TPictureFile(File).ClaimedExtent();
        ASSERT_TRUE(Claimed);
        EXPECT_EQ(Claimed->Width, 99);
        EXPECT_EQ(Claimed->Height, 75);
        TLoaded Loaded = Load(File);
        ExpectPixels(Loaded.Picture.Bitmap(), 99, 75, Ref.Samples);
        EXPECT_EQ(Loaded.Warnings,
                  std::vector<std::string>{std::string("WebP data under a .") + Extension + " name; read as WebP"});
    }
}

TEST(WebpRead, ClaimedExtentCountsTheDecodersBuffers)
{
    TTempFolder Folder;
    const struct {
        std::string Name;
        std::vector<uint8_t> Bytes;
        int Width, Height;
        uint64_t DecodedBytes;
    } Cases[] = {
        // The bitmap alone: rows of 300 bytes.
        {"lossy", ReadBytes(Corpus("webp/lossy_ladybird_99x75.webp")), 99, 75, 300 * 75},
        // And the lossless decoder's 32-bit picture.
        {"lossless", ReadBytes(Corpus("webp/lossless_ladybird_99x75.webp")), 99, 75, 300 * 75 + 4 * 99 * 75},
        // And the B,G,R,A buffer, the alpha plane and its decoding.
        {"lossy with alpha", ReadBytes(Corpus("webp/alpha_lossy_garden_96x60.webp")), 96, 60, 288 * 60 + 6 * 96 * 60},
        // The bitmap, the animation decoder's two canvases and a lossless frame.
        {"16383x16383 canvas", WebpAnimationOfPixels(16383, 16383, 1), 16383, 16383,
         uint64_t(49152) * 16383 + uint64_t(12) * 16383 * 16383},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string File = Folder / (C.Name + ".webp");
        WriteBytes(File, C.Bytes);
        const std::optional<TPictureExtent> Claimed = TPictureFile(File).ClaimedExtent();
        ASSERT_TRUE(Claimed);
        EXPECT_EQ(*Claimed, (TPictureExtent{C.Width, C.Height, C.DecodedBytes, C.Bytes.size()}));
    }
}

TEST(WebpRead, FailuresKeepThePictureShownBefore)
{
    const char* Short = "The WebP data is damaged: the file ends before its picture does";
    ExpectFailuresKeepThePicture("webp/lossy_ladybird_99x75.webp", {
        {"webp/lossy_ladybird_99x75_truncated.webp", Short},
        {"webp/lossless_ladybird_99x75_truncated.webp", Short},
        {"webp/lossy_ladybird_99x75_20bytes.webp", Short},
        {"webp/anim_lossless_3frames_96x60_truncated.webp",
         "The WebP data is damaged: its frames are not laid out as an animation's must be, or the file ends before "
         "they do"},
        {"webp/jpeg_data_named.webp", "The file is not WebP data: it does not begin with \"RIFF\" and \"WEBP\""},
    });
}

// PSNR in decibels of B against A, both R,G,B samples of the same size.
double Psnr(const std::vector<uint8_t>& A, const std::vector<uint8_t>& B)
{
    double Sum = 0;
    for (size_t I = 0; I < A.size(); ++I)
        Sum += (double(A[I]) - B[I]) * (double(A[I]) - B[I]);
    return 10 * std::log10(255.0 * 255.0 * double(A.size()) / Sum);
}

// The written picture, read back with libwebp's simple decoder.
TNetpbm ReadBackWithLibwebp(const std::string& File)
{
    const std::vector<uint8_t> Bytes = ReadBytes(File);
    TNetpbm Read;
    Read.Channels = 3;
    uint8_t* Rgb = WebPDecodeRGB(Bytes.data(), Bytes.size(), &Read.Width, &Read.Height);
    if (Rgb) {
        Read.Samples.assign(Rgb, Rgb + size_t(Read.Width) * size_t(Read.Height) * 3);
        WebPFree(Rgb);
    }
    return Read;
}

// Every bitmap format is written as its colours, byte for byte as cwebp
// writes them from a PPM at the same quality and method; read back with
// libwebp they are the picture's size and close to its pixels: at quality 90
// these small pictures, detail in every pixel, keep over 30 dB (a swapped
// channel or a shifted row gives under 20).
TEST(WebpWrite, WritesAsCwebpDoesCloseToThePictureAndTheSameEveryTime)
{
    TTempFolder Folder;
    for (const char* Source : {"jpeg/c420_ladybird_99x75.jpg", "bmp/photo/ladybird_99x75_8bit_netpbm.bmp",
                               "bmp/photo/garden_96x60_16bit_565_imagemagick.bmp",
                               "bmp/photo/raindrops_96x60_32bit_imagemagick.bmp"}) {
        SCOPED_TRACE(Source);
        TPicture Picture;
        LoadPictureFile(Picture, Corpus(Source));
        const TBitmap& Bitmap = Picture.Bitmap();
        WriteWebpFile(Bitmap, Folder / "a.webp", 90);
        WriteWebpFile(Bitmap, Folder / "b.webp", 90);
        const std::vector<uint8_t> Written = ReadBytes(Folder / "a.webp");
        EXPECT_TRUE(Written == ReadBytes(Folder / "b.webp"));
        WriteBytes(Folder / "in.ppm", PpmBytes(Bitmap.Width(), Bitmap.Height(), Rgb(Bitmap)));
        ASSERT_EQ(RunCommand("cwebp -quiet -q 90 -m 3 '" + Folder / "in.ppm" + "' -o '" + Folder / "cwebp.webp" + "'"),
                  0);
        EXPECT_TRUE(Written == ReadBytes(Folder / "cwebp.webp"));
        const TNetpbm Read = ReadBackWithLibwebp(Folder / "a.webp");
        EXPECT_EQ(Read.Width, Bitmap.Width());
        EXPECT_EQ(Read.Height, Bitmap.Height());
        ASSERT_EQ(Read.Samples.size(), Rgb(Bitmap).size());
        EXPECT_GE(Psnr(Rgb(Bitmap), Read.Samples), 30.0);
    }
}

TEST(WebpWrite, QualityChangesTheFile)
{
    TTempFolder Folder;
    TPicture Picture;
    LoadPictureFile(Picture, Corpus("jpeg/c420_ladybird_99x75.jpg"));
    WriteWebpFile(Picture.Bitmap(), Folder / "q20.webp", 20);
    WriteWebpFile(Picture.Bitmap(), Folder / "q95.webp", 95);
    EXPECT_LT(std::filesystem::file_size(Folder / "q20.webp"), std::filesystem::file_size(Folder / "q95.webp"));
}

TEST(WebpWrite, RefusesWhatItCannotWriteAndLeavesNoFile)
{
    TTempFolder Folder;
    TBitmap Wide;
    Wide.SetSize(16384, 1);
    const std::string Missing = (Folder.Path() / "missing" / "x.webp").string();
    const struct {
        const TBitmap Bitmap;
        std::string File;
        std::string Message;
    } Cases[] = {
        {TBitmap(), Folder / "empty.webp", "There is no picture to write"},
        {Wide, Folder / "wide.webp",
         "A picture of 16384x1 pixels cannot be written as WebP, which holds at most 16383x16383"},
        {Tiny(), Missing, "Cannot create file \"" + Missing + "\""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        try {
            WriteWebpFile(C.Bitmap, C.File, 90);
            ADD_FAILURE() << "written";
        } catch (const EError& E) {
            EXPECT_EQ(std::string(E.what()).substr(0, C.Message.size()), C.Message);
        }
    }
    EXPECT_TRUE(Folder.Files().empty());
}

}  // namespace
