// JPEG reading: the corpus against djpeg's pixels, gray files quantised to
// 236 levels, four-channel files, damaged and misnamed files.
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <utility>
#include <vector>

#include "codec_test_support.h"
#include "pictures/errors.h"
#include "pictures/icon.h"
#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/jpeg/jpeg_error.h"
#include "pictures/jpeg/jpeg_image.h"
#include "pictures/picture.h"
#include "pictures/stream.h"
#include "pixel/errors.h"
#include "tests/support/jpeg_layout.h"

namespace {

using namespace codec_test;

// Decoding Bytes and loading them from a .jpg file both raise EJPEG with
// Expected; gives the picture the load left.
TPicture ExpectRefusedAlike(const std::vector<uint8_t>& Bytes, const std::string& Expected)
{
    try {
        DecodeJpeg(Bytes);
        ADD_FAILURE() << "decoded";
    } catch (const EJPEG& E) {
        EXPECT_EQ(E.what(), Expected);
    }
    TTempFolder Folder;
    WriteBytes(Folder / "refused.jpg", Bytes);
    TPicture Picture;
    try {
        LoadPictureFile(Picture, Folder / "refused.jpg");
        ADD_FAILURE() << "loaded";
    } catch (const EJPEG& E) {
        EXPECT_EQ(E.what(), Expected);
    }
    return Picture;
}

TEST(JpegCorpus, ColourFilesDecodeAsDjpegDoes)
{
    const std::pair<const char*, const char*> Cases[] = {
        {"jpeg/c420_ladybird_96x60.jpg", "jpeg/ref/c420_ladybird_96x60.ppm"},
        {"jpeg/c444_garden_96x60.jpg", "jpeg/ref/c444_garden_96x60.ppm"},
        {"jpeg/c422_yellowflower_96x60.jpg", "jpeg/ref/c422_yellowflower_96x60.ppm"},
        {"jpeg/c420_ladybird_99x75.jpg", "jpeg/ref/c420_ladybird_99x75.ppm"},
        {"jpeg/c420_ladybird_1x1.jpg", "jpeg/ref/c420_ladybird_1x1.ppm"},
        {"jpeg/cprog_raindrops_96x60.jpg", "jpeg/ref/cprog_raindrops_96x60.ppm"},
        {"jpeg/arith_raindrops_96x60.jpg", "jpeg/ref/arith_raindrops_96x60.ppm"},
        {"jpeg/crst_garden_96x60.jpg", "jpeg/ref/crst_garden_96x60.ppm"},
        {"jpeg/crst3b_444_ladybird_99x75.jpg", "jpeg/ref/crst3b_444_ladybird_99x75.ppm"},
        {"jpeg/crst3b_444_ladybird_99x75_junk.jpg", "jpeg/ref/crst3b_444_ladybird_99x75.ppm"},
        {"jpeg/c420_q100_yellowflower_96x60.jpg", "jpeg/ref/c420_q100_yellowflower_96x60.ppm"},
        {"jpeg/c420_q1_yellowflower_96x60.jpg", "jpeg/ref/c420_q1_yellowflower_96x60.ppm"},
        {"jpeg/c420_ladybird_96x60_truncated.jpg", "jpeg/ref/c420_ladybird_96x60_truncated.ppm"},
        {"jpeg/UPPER_EXT_LADYBIRD_99X75.JPG", "jpeg/ref/c420_ladybird_99x75.ppm"},
        {"jpeg/long_ext_garden_96x60.jpeg", "jpeg/ref/c444_garden_96x60.ppm"},
    };
    for (const auto& [File, Reference] : Cases) {
        SCOPED_TRACE(File);
        TPicture Picture;
        LoadPictureFile(Picture, Corpus(File));
        const TBitmap& Bitmap = Picture.Bitmap();
        const TNetpbm Ref = ReadNetpbm(Corpus(Reference));
        EXPECT_EQ(Bitmap.BitsPerPixel(), 24);
        EXPECT_EQ(Bitmap.Width(), Ref.Width);
        EXPECT_EQ(Bitmap.Height(), Ref.Height);
        EXPECT_TRUE(Rgb(Bitmap) == Ref.Samples);
    }
}

TEST(JpegCorpus, GrayFilesGive236GrayLevelsAsDjpegColors236)
{
    const char* Names[] = {"gray_dune_96x60", "gray_ladybird_99x75", "grayprog_raindrops_96x60",
                           "grayrst_garden_96x60"};
    for (const char* Name : Names) {
        SCOPED_TRACE(Name);
        TPicture Picture;
        LoadPictureFile(Picture, Corpus(std::string("jpeg/") + Name + ".jpg"));
        const TBitmap& Bitmap = Picture.Bitmap();
        EXPECT_EQ(Bitmap.BitsPerPixel(), 8);
        // djpeg's BMP holds the same 236 levels, padded to 256 entries.
        TPicture Reference;
        LoadPictureFile(Reference, Corpus(std::string("jpeg/ref/") + Name + "_236.bmp"));
        const std::vector<TRGBQuad>& Table = Bitmap.ColorTable();
        ASSERT_EQ(Table.size(), 236u);
        EXPECT_TRUE(std::equal(Table.begin(), Table.end(), Reference.Bitmap().ColorTable().begin()));
        EXPECT_EQ(Table[5], (TRGBQuad{5, 5, 5, 0}));
        EXPECT_EQ(Table[6], (TRGBQuad{7, 7, 7, 0}));
        EXPECT_EQ(Table[235], (TRGBQuad{255, 255, 255, 0}));
        // Indices equal to djpeg's, which its PGM shows as gray values.
        EXPECT_TRUE(std::equal(Bitmap.ScanLine(0), Bitmap.ScanLine(0) + Bitmap.Width(),
                               Reference.Bitmap().ScanLine(0)));
        EXPECT_TRUE(Rgb(Bitmap) == GrayToRgb(ReadNetpbm(Corpus(std::string("jpeg/ref/") + Name + "_236.pgm")).Samples));
    }
}

TEST(JpegCorpus, FourChannelFilesBecomeColourAsDjpegConvertsThem)
{
    const std::pair<const char*, const char*> Cases[] = {
        {"jpeg/ycck_garden_96x60.jpg", "jpeg/ref/ycck_garden_96x60.ppm"},
        {"jpeg/cmyk_pillow_garden_96x60.jpg", "jpeg/ref/cmyk_pillow_garden_96x60.ppm"},
    };
    for (const auto& [File, Reference] : Cases) {
        SCOPED_TRACE(File);
        TPicture Picture;
        LoadPictureFile(Picture, Corpus(File));
        const TNetpbm Ref = ReadNetpbm(Corpus(Reference));
        EXPECT_EQ(Picture.Bitmap().BitsPerPixel(), 24);
        EXPECT_TRUE(Rgb(Picture.Bitmap()) == Ref.Samples);
    }
}

TEST(JpegCorpus, DataThatIsNoJpegFailsInTheFirstStageKeepingThePicture)
{
    ExpectFailuresKeepThePicture("jpeg/c420_ladybird_1x1.jpg", {
        {"jpeg/bmp_data_named.jpg", "JPEG error #53: Not a JPEG file: starts with 0x42 0x4d"},
        {"jpeg/text_named.jpg", "JPEG error #53: Not a JPEG file: starts with 0x6a 0x75"},
        {"jpeg/empty_0bytes.jpg", "JPEG error #42: Empty input file"},
        {"jpeg/jpeg_data_named.bmp", "Bitmap image is not valid"},
    });
}

TEST(JpegCorpus, EmptyBmpFailsInTheJpegStageLeavingAnEmptyIcon)
{
    TPicture Picture;
    try {
        LoadPictureFile(Picture, Corpus("jpeg/empty_0bytes.bmp"));
        ADD_FAILURE() << "loaded";
    } catch (const EJPEG& E) {
        EXPECT_STREQ(E.what(), "JPEG error #42: Empty input file");
    }
    EXPECT_NE(dynamic_cast<TIcon*>(Picture.Graphic()), nullptr);
}

// The junk file's warnings: 8 + n bytes before its n-th restart marker,
// which count from 0xd0 to 0xd7 and over again.
std::vector<std::string> JunkWarnings()
{
    std::vector<std::string> Warnings;
    for (int N = 1; N <= 43; ++N) {
        char Marker[8];
        std::snprintf(Marker, sizeof Marker, "0x%02x", 0xd0 + (N - 1) % 8);
        Warnings.push_back("Corrupt JPEG data: " + std::to_string(8 + N) + " extraneous bytes before marker " + Marker);
    }
    return Warnings;
}

// A damaged file may warn at every marker: each text comes once, in order.
TEST(JpegCorpus, DamagedDataWarnsWithEachTextOnce)
{
    const std::pair<const char*, std::vector<std::string>> Cases[] = {
        {"jpeg/crst3b_444_ladybird_99x75.jpg", {}},
        {"jpeg/c420_ladybird_96x60_truncated.jpg",
         {"Premature end of JPEG file", "Corrupt JPEG data: premature end of data segment"}},
        // 43 different warnings, one for the junk before each restart marker.
        {"jpeg/crst3b_444_ladybird_99x75_junk.jpg", JunkWarnings()},
    };
    for (const auto& [File, Warnings] : Cases) {
        SCOPED_TRACE(File);
        std::vector<std::string> Decoded = {"left from before"};
        DecodeJpeg(ReadBytes(Corpus(File)), &Decoded);
        EXPECT_EQ(Decoded, Warnings);
        TPicture Picture;
        EXPECT_EQ(LoadPictureFile(Picture, Corpus(File)), Warnings);
    }
}

TEST(JpegImage, ReadingKeepsTheBytesAndOnlyTheHeader)
{
    const std::vector<uint8_t> File = ReadBytes(Corpus("jpeg/gray_ladybird_99x75.jpg"));
    TStream Stream{std::vector<uint8_t>(File)};
    TJPEGImage Jpeg;
    Jpeg.LoadFromStream(Stream);
    EXPECT_EQ(Stream.Position(), Stream.Size());
    EXPECT_EQ(Jpeg.Width(), 99);
    EXPECT_EQ(Jpeg.Height(), 75);
    EXPECT_TRUE(Jpeg.Gray());
    EXPECT_EQ(Jpeg.SaveToBytes(), File);
    EXPECT_EQ(Jpeg.GetBitmap().BitsPerPixel(), 8);
    EXPECT_EQ(Jpeg.GetBitmap().Width(), 99);
}

TEST(JpegImage, HeaderErrorsCarryLibjpegsMessageCode)
{
    std::vector<uint8_t> Cut = ReadBytes(Corpus("jpeg/c420_ladybird_99x75.jpg"));
    Cut.resize(20);  // inside the header: libjpeg's source ends it with a fake EOI
    EXPECT_THROW(ReadJpegHeader(Cut), EJPEG);
    try {
        ReadJpegHeader(std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xD9});
        ADD_FAILURE() << "read";
    } catch (const EJPEG& E) {
        EXPECT_EQ(E.what(), "JPEG error #" + std::to_string(JERR_NO_IMAGE) + ": JPEG datastream contains no image");
    }
}

TEST(JpegImage, DecodingErrorsCarryLibjpegsMessageCodeAndLeaveAnEmptyIcon)
{
    // The first component of the frame asks for quantisation table 3, which
    // the file does not define: the header reads, decoding fails.
    std::vector<uint8_t> File = ReadBytes(Corpus("jpeg/c420_ladybird_96x60.jpg"));
    for (size_t I = 0; I + 12 < File.size(); ++I)
        if (File[I] == 0xFF && File[I + 1] == 0xC0) {
            File[I + 12] = 3;
            break;
        }
    EXPECT_EQ(ReadJpegHeader(File).Width, 96);
    const std::string Expected =
        "JPEG error #" + std::to_string(JERR_NO_QUANT_TABLE) + ": Quantization table 0x03 was not defined";
    // Loading passes the first stage on the header and fails in the last.
    const TPicture Picture = ExpectRefusedAlike(File, Expected);
    EXPECT_NE(dynamic_cast<TIcon*>(Picture.Graphic()), nullptr);
}

TEST(JpegImage, PicturesTooLargeForMemoryAreRefusedBeforeDecoding)
{
    // A baseline header claiming 65000 x 65000 pixels.
    std::vector<uint8_t> File = ReadBytes(Corpus("jpeg/c420_ladybird_96x60.jpg"));
    for (size_t I = 0; I + 8 < File.size(); ++I)
        if (File[I] == 0xFF && File[I + 1] == 0xC0) {
            File[I + 5] = 0xFD;
            File[I + 6] = 0xE8;
            File[I + 7] = 0xFD;
            File[I + 8] = 0xE8;
            break;
        }
    EXPECT_EQ(ReadJpegHeader(File).Width, 65000);
    EXPECT_THROW(DecodeJpeg(File), EPictureTooLarge);
}

// Whatever the coding, a picture's coded data holds one bit at least for each
// 8x8 block of each component. A file with less data after its header is
// refused before decoding; one with that much or more is decoded, however
// short it was cut.
TEST(JpegImage, DataShorterThanAnyCodingOfThePictureIsRefusedBeforeDecoding)
{
    struct Case {
        const char* File;
        int Width, Height;
        size_t LeastBytes;
    };
    const Case Cases[] = {
        {"jpeg/gray_dune_96x60.jpg", 800, 800, 1250},            // 100 x 100 blocks
        {"jpeg/grayprog_raindrops_96x60.jpg", 801, 799, 1263},  // 101 x 100 blocks
        // 125 x 100 luminance blocks, and 63 x 50 for each chroma component at half size.
        {"jpeg/c420_ladybird_96x60.jpg", 1000, 800, 2350},
        {"jpeg/cprog_raindrops_96x60.jpg", 1000, 800, 2350},
    };
    const std::string TooShort = "JPEG error #" + std::to_string(JERR_INPUT_EOF) + ": Premature end of input file";
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.File);
        std::vector<uint8_t> File = ReadBytes(Corpus(C.File));
        const TJpegLayout Layout = FindJpegLayout(File);
        SetJpegSize(File, Layout, C.Width, C.Height);
        // The file's own coded data, cut or filled out with zeros.
        File.resize(Layout.HeaderEnd + C.LeastBytes);
        const TBitmap Decoded = DecodeJpeg(File);
        EXPECT_EQ(Decoded.Width(), C.Width);
        EXPECT_EQ(Decoded.Height(), C.Height);
        File.pop_back();
        try {
            DecodeJpeg(File);
            ADD_FAILURE() << "decoded";
        } catch (const EJPEG& E) {
            EXPECT_EQ(E.what(), TooShort);
        }
    }
}

// Each scan of a progressive file passes over the whole picture again: a file
// of more than 500 scans is refused as libjpeg comes to the scan past them,
// whether decoded from memory or loaded from a file.
TEST(JpegImage, MoreThan500ScansAreRefused)
{
    // Ten scans, the smallest of them repeated: 500 decode, 501 do not.
    const std::vector<uint8_t> File = ReadBytes(Corpus("jpeg/cprog_raindrops_96x60.jpg"));
    EXPECT_EQ(DecodeJpeg(WithSmallestScanRepeated(File, 490)).Width(), 96);
    const std::vector<uint8_t> TooMany = WithSmallestScanRepeated(File, 491);
    const std::string Refusal = "The JPEG file has more than 500 scans; no encoder makes so many, so it is refused.";
    ExpectRefusedAlike(TooMany, Refusal);
}

TEST(JpegImage, ArithmeticCodingIsNotHeldToTheLeastCodedSize)
{
    // A flat picture codes to a handful of bytes, whatever its size.
    const int Side = 1024;
    std::vector<uint8_t> Pgm = BytesOf("P5\n1024 1024\n255\n");
    Pgm.resize(Pgm.size() + size_t(Side) * Side, 128);
    TTempFolder Folder;
    WriteBytes(Folder / "flat.pgm", Pgm);
    ASSERT_EQ(RunCommand("cjpeg -arithmetic " + Folder / "flat.pgm" + " > " + Folder / "flat.jpg"), 0);
    const std::vector<uint8_t> File = ReadBytes(Folder / "flat.jpg");
    EXPECT_LT(File.size(), size_t(Side / 8) * (Side / 8) / 8);
    const TBitmap Decoded = DecodeJpeg(File);
    EXPECT_EQ(Decoded.Width(), Side);
    EXPECT_EQ(Decoded.Height(), Side);
}

TEST(JpegImage, DecodingEqualsDjpegOnAFreshPicture)
{
    // A picture with edges and gradients, odd in both directions, written by
    // cjpeg with 4:2:0 sampling and read back by djpeg.
    const int W = 203, H = 77;
    std::vector<uint8_t> Pixels;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            Pixels.insert(Pixels.end(), {uint8_t(X * 255 / W), uint8_t((X ^ Y) & 0xFF), uint8_t(Y * 7 % 256)});
    TTempFolder Folder;
    WriteBytes(Folder / "in.ppm", PpmBytes(W, H, Pixels));
    ASSERT_EQ(RunCommand("cjpeg -quality 80 " + Folder / "in.ppm" + " > " + Folder / "in.jpg"), 0);
    ASSERT_EQ(RunCommand("djpeg -pnm " + Folder / "in.jpg" + " > " + Folder / "ref.ppm"), 0);
    const TBitmap Decoded = DecodeJpeg(ReadBytes(Folder / "in.jpg"));
    EXPECT_TRUE(Rgb(Decoded) == ReadNetpbm(Folder / "ref.ppm").Samples);
}

}  // namespace
