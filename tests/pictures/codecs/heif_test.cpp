// HEIF files (HEIC and AVIF), read as the program reads a file: pixels
// close to ImageMagick's decodes (the colour conversion of HEVC and AV1
// pictures is not bit-exact between decoders), 10-bit samples, alpha laid
// over the background, the picture's own turn applied, a burst's primary
// picture, files under other names, damaged files and files that claim more
// than they hold.
#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "codec_test_support.h"
#include "pictures/errors.h"
#include "pictures/heif/heif_bitmap.h"
#include "pictures/picture.h"
#include "pictures/picture_file.h"
#include "pictures/stream.h"
#include "pixel/errors.h"
#include "tests/support/heif_files.h"

namespace {

using namespace codec_test;

constexpr uint32_t Blue = 0x2060A0;

// The largest difference of any sample from the references (ImageMagick
// 6.9.11's decodes, which convert Y'CbCr to R,G,B their own way; see
// MANIFEST.md): the fixtures differ by at most 5.
constexpr int Tolerance = 5;

int LargestDifference(const std::vector<uint8_t>& A, const std::vector<uint8_t>& B)
{
    int Largest = 0;
    for (size_t I = 0; I < A.size(); ++I)
        Largest = std::max(Largest, std::abs(int(A[I]) - int(B[I])));
    return Largest;
}

void ExpectClose(const TBitmap& Bitmap, int Width, int Height, const std::vector<uint8_t>& Rgb)
{
    EXPECT_EQ(Bitmap.Width(), Width);
    EXPECT_EQ(Bitmap.Height(), Height);
    EXPECT_EQ(Bitmap.BitsPerPixel(), 24);
    const std::vector<uint8_t> Got = codec_test::Rgb(Bitmap);
    ASSERT_EQ(Got.size(), Rgb.size());
    EXPECT_LE(LargestDifference(Got, Rgb), Tolerance);
}

TEST(HeifRead, TheLibraryDecodesHeicAndAvif)
{
    EXPECT_TRUE(heif_have_decoder_for_format(heif_compression_HEVC));
    EXPECT_TRUE(heif_have_decoder_for_format(heif_compression_AV1));
}

TEST(HeifRead, OpaquePicturesAreCloseToTheirReferences)
{
    const struct {
        const char* File;
        const char* Reference;
        std::vector<std::string> Warnings;
    } Cases[] = {
        {"heif/ladybird_99x75.heic", "heif/ref/ladybird_99x75_heic.ppm", {}},
        {"heif/ladybird_99x75.avif", "heif/ref/ladybird_99x75_avif.ppm", {}},
        {"heif/ladybird_99x75_10bit.heic", "heif/ref/ladybird_99x75_10bit.ppm", {}},
        // Shown upright: 75x99.
        {"heif/ladybird_99x75_irot90.heic", "heif/ref/ladybird_99x75_irot90.ppm", {}},
        // The primary picture is the first, coded as ladybird_99x75.heic is.
        {"heif/burst_3images_99x75.heic",
         "heif/ref/ladybird_99x75_heic.ppm",
         {"Only the primary picture of the HEIF file is read; 2 more pictures were left out"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        TLoaded Loaded = Load(Corpus(C.File));
        const TNetpbm Ref = ReadNetpbm(Corpus(C.Reference));
        ExpectClose(Loaded.Picture.Bitmap(), Ref.Width, Ref.Height, Ref.Samples);
        EXPECT_EQ(Loaded.Warnings, C.Warnings);
    }
}

// The turned file holds the same coded picture as the upright one: once
// read, it is that picture turned a quarter anticlockwise, exactly.
TEST(HeifRead, TheTurnIsAppliedOnce)
{
    const std::vector<uint8_t> Upright = Rgb(Load(Corpus("heif/ladybird_99x75.heic")).Picture.Bitmap());
    TLoaded Turned = Load(Corpus("heif/ladybird_99x75_irot90.heic"));
    ASSERT_EQ(Turned.Picture.Bitmap().Width(), 75);
    ASSERT_EQ(Turned.Picture.Bitmap().Height(), 99);
    const std::vector<uint8_t> Got = Rgb(Turned.Picture.Bitmap());
    for (int Y = 0; Y < 99; ++Y)
        for (int X = 0; X < 75; ++X)
            for (int C = 0; C < 3; ++C)
                ASSERT_EQ(Got[size_t(Y * 75 + X) * 3 + C], Upright[size_t(X * 99 + (98 - Y)) * 3 + C]) << X << "," << Y;
}

TEST(HeifRead, AlphaIsLaidOverTheBackground)
{
    const TNetpbm Ref = ReadPam(Corpus("heif/ref/alpha_ladybird_99x75.pam"));
    for (const uint32_t Background : {DefaultBackground, Blue}) {
        SCOPED_TRACE(Background);
        const unsigned Bg[3] = {(Background >> 16) & 0xFF, (Background >> 8) & 0xFF, Background & 0xFF};
        std::vector<uint8_t> Expected;
        for (size_t I = 0; I < Ref.Samples.size(); I += 4)
            for (int C = 0; C < 3; ++C)
                Expected.push_back(uint8_t(
                    (Ref.Samples[I + C] * Ref.Samples[I + 3] + Bg[C] * (255 - Ref.Samples[I + 3]) + 127) / 255));
        TLoaded Loaded = Load(Corpus("heif/alpha_ladybird_99x75.heic"), Background);
        ExpectClose(Loaded.Picture.Bitmap(), 99, 75, Expected);
    }
}

TEST(HeifRead, ThePixelsDoNotDependOnTheDecodingThreads)
{
    for (const char* File :
         {"heif/ladybird_99x75.heic", "heif/ladybird_99x75.avif", "heif/alpha_ladybird_99x75.heic"}) {
        SCOPED_TRACE(File);
        const std::vector<uint8_t> Bytes = ReadBytes(Corpus(File));
        std::vector<uint8_t> First;
        for (const int Threads : {1, 2, 4}) {
            THeifBitmap Bitmap;
            Bitmap.SetDecodingThreads(Threads);
            TStream Stream(Bytes);
            Bitmap.LoadFromStream(Stream);
            if (First.empty())
                First = Rgb(Bitmap);
            EXPECT_TRUE(Rgb(Bitmap) == First);
        }
    }
}

TEST(HeifRead, UnderAnotherNameIsReadByItsContentWithAWarning)
{
    TTempFolder Folder;
    for (const auto& [Source, Kind] :
         {std::pair{"heif/ladybird_99x75.heic", "HEIF"}, std::pair{"heif/ladybird_99x75.avif", "AVIF"}})
        for (const char* Extension : {"jpg", "bmp"}) {
            SCOPED_TRACE(std::string(Source) + " as ." + Extension);
            const std::string File = Folder / (std::string(Kind) + "." + Extension);
            std::filesystem::copy_file(Corpus(Source), File);
            const std::optional<TPictureExtent> Claimed = TPictureFile(File).ClaimedExtent();
            ASSERT_TRUE(Claimed);
            EXPECT_EQ(Claimed->Width, 99);
            EXPECT_EQ(Claimed->Height, 75);
            TLoaded Loaded = Load(File);
            EXPECT_EQ(Rgb(Loaded.Picture.Bitmap()), Rgb(Load(Corpus(Source)).Picture.Bitmap()));
            EXPECT_EQ(Loaded.Warnings, std::vector<std::string>{std::string(Kind) + " data under a ." + Extension +
                                                                " name; read as " + Kind});
        }
}

// The bitmap (rows padded to 4 bytes), libheif's R,G,B(,A) picture of 1 or
// 2 bytes a sample, the codec's 4:2:0 planes and the alpha plane.
TEST(HeifRead, ClaimedExtentCountsTheDecodersBuffers)
{
    const uint64_t Pixels = 99 * 75;
    const struct {
        const char* File;
        int Width, Height;
        uint64_t DecodedBytes;
    } Cases[] = {
        {"heif/ladybird_99x75.heic", 99, 75, 300 * 75 + 3 * Pixels + (3 * Pixels + 1) / 2},
        {"heif/ladybird_99x75.avif", 99, 75, 300 * 75 + 3 * Pixels + (3 * Pixels + 1) / 2},
        {"heif/ladybird_99x75_10bit.heic", 99, 75, 300 * 75 + 6 * Pixels + 3 * Pixels},
        {"heif/alpha_ladybird_99x75.heic", 99, 75, 300 * 75 + 4 * Pixels + (3 * Pixels + 1) / 2 + Pixels},
        {"heif/ladybird_99x75_irot90.heic", 75, 99, 228 * 99 + 3 * Pixels + (3 * Pixels + 1) / 2},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        const std::optional<TPictureExtent> Claimed = TPictureFile(Corpus(C.File)).ClaimedExtent();
        ASSERT_TRUE(Claimed);
        EXPECT_EQ(*Claimed,
                  (TPictureExtent{C.Width, C.Height, C.DecodedBytes, std::filesystem::file_size(Corpus(C.File))}));
    }
}

TEST(HeifRead, FailuresKeepThePictureShownBefore)
{
    ExpectFailuresKeepThePicture(
        "heif/ladybird_99x75.heic",
        {
            {"heif/ladybird_99x75_truncated.heic", "The HEIF data is damaged: the file ends before its picture does"},
            {"heif/jpeg_data_named.heic",
             "The file is not HEIF data: it does not begin with a file type (\"ftyp\") box"},
        });
}

TEST(HeifRead, FilesClaimingMoreThanTheyHoldAreRefusedBeforeDecoding)
{
    TTempFolder Folder;
    const struct {
        const char* Name;
        std::vector<uint8_t> Bytes;
        std::string Message;
    } Cases[] = {
        {"many.heic", HeifOfPictures(1001, 64, 64),
         "The HEIF file holds 1001 pictures, more than the 1000 a file may hold"},
        // Counted before libheif reads them.
        {"items.heic", HeifOfPictures(3001, 64, 64),
         "The HEIF file holds 3001 items, more than the 3000 a file may hold"},
        // Refused by libheif as it reads the file, with the limit set on purpose.
        {"huge.heic", HeifOfPictures(1, 100000, 100000),
         "The HEIF picture is larger than the program can hold (Memory allocation error: Security limit exceeded: "
         "Image size 100000x100000 exceeds the maximum image size 26754x26754"},
        // Within the limits: the coded data, not a picture, is refused.
        {"few.heic", HeifOfPictures(1000, 64, 64), "The HEIF data is damaged: "},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        WriteBytes(Folder / C.Name, C.Bytes);
        try {
            Load(Folder / C.Name);
            ADD_FAILURE() << "loaded";
        } catch (const EError& E) {
            EXPECT_EQ(std::string(E.what()).substr(0, C.Message.size()), C.Message);
        }
    }
}

}  // namespace
