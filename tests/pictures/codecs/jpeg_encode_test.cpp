// JPEG writing: byte for byte what cjpeg -quality Q -baseline writes from the
// same pixels, from 24-bit and palette bitmaps alike; SaveAsJpeg's outcomes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "codec_test_support.h"
#include "pictures/errors.h"
#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/jpeg/jpeg_image.h"
#include "pictures/picture.h"
#include "pictures/save_as_jpeg.h"

namespace {

using namespace codec_test;

TEST(JpegEncode, EqualsCjpegBaselineAtEveryQuality)
{
    const char* Inputs[] = {"lb_99x75", "lb_17x13", "lb_1x1", "garden_96x60"};
    const int Qualities[] = {1, 25, 50, 75, 90, 100};
    for (const char* Input : Inputs) {
        const TBitmap Bitmap = BitmapFromPpm(ReadNetpbm(Corpus(std::string("jpeg-encode/input/") + Input + ".ppm")));
        for (int Q : Qualities) {
            SCOPED_TRACE(std::string(Input) + " quality " + std::to_string(Q));
            const std::vector<uint8_t> Expected =
                ReadBytes(Corpus(std::string("jpeg-encode/expected/") + Input + "_q" + std::to_string(Q) + ".jpg"));
            // Each quality's output must match cjpeg's stored file byte for byte, so any change to
            // tables, markers or entropy coding breaks this comparison.
            EXPECT_TRUE(EncodeJpeg(Bitmap, Q) == Expected);
        }
    }
}

TEST(JpegEncode, PaletteBitmapsAreWrittenInTheirTableColours)
{
    // A 4-bit and an 8-bit bitmap of the same colours as a 24-bit one give the same file.
    const std::vector<TRGBQuad> Table = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 200, 30, 0}, {90, 90, 250, 0}};
    TBitmap Palette4, Palette8, Direct;
    Palette4.SetFormat(4, Table);
    Palette8.SetFormat(8, Table);
    Direct.SetFormat(24, {});
    for (TBitmap* B : {&Palette4, &Palette8, &Direct})
        B->SetSize(37, 21);
    for (int Y = 0; Y < 21; ++Y)
        for (int X = 0; X < 37; ++X) {
            // The colour index changes every 5 columns and every 3 rows, cycling through the four
            // table entries: X=12, Y=7 gives (2 + 2) % 4 = 0.
            const uint8_t I = uint8_t((X / 5 + Y / 3) % 4);
            Palette8.ScanLine(Y)[X] = I;
            uint8_t& Pair = Palette4.ScanLine(Y)[X / 2];
            // The 4-bit bitmap packs two pixels per byte, even X in the high nibble and odd X in
            // the low one, keeping the other nibble; X=0 and X=1 share byte 0.
            Pair = X % 2 ? uint8_t((Pair & 0xF0) | I) : uint8_t((Pair & 0x0F) | I << 4);
            // The 24-bit scan line holds blue, green, red for each pixel, hence the reversed copy
            // from the table entry.
            uint8_t* P = Direct.ScanLine(Y) + 3 * X;
            P[0] = Table[I].Blue;
            P[1] = Table[I].Green;
            P[2] = Table[I].Red;
        }
    // The direct-colour file is the reference; both palette depths must expand to exactly these
    // pixels before encoding.
    const std::vector<uint8_t> Expected = EncodeJpeg(Direct, 75);
    EXPECT_TRUE(EncodeJpeg(Palette8, 75) == Expected);
    EXPECT_TRUE(EncodeJpeg(Palette4, 75) == Expected);

    // And that file is what cjpeg makes of those pixels.
    TTempFolder Folder;
    // Rgb reorders the bitmap's blue-green-red samples into the red-green-blue order a PPM
    // expects.
    WriteBytes(Folder / "in.ppm", PpmBytes(37, 21, Rgb(Direct)));
    ASSERT_EQ(RunCommand("cjpeg -quality 75 -baseline " + Folder / "in.ppm" + " > " + Folder / "ref.jpg"), 0);
    EXPECT_TRUE(ReadBytes(Folder / "ref.jpg") == Expected);
}

TEST(SaveAsJpeg, WritesTheBitmapOfThePicture)
{
    TTempFolder Folder;
    TPicture Picture;
    LoadPictureFile(Picture, Corpus("pcx/p8_netpbm_ladybird_99x75.pcx"));
    ASSERT_TRUE(SaveAsJpeg(Picture, Folder / "out.jpg", 50));
    // A baseline colour file of three components, whatever the source format.
    TBitmap Truth = BitmapFromPpm(ReadNetpbm(Corpus("pcx/ref/p8_netpbm_ladybird_99x75.ppm")));
    // The PCX decodes to the reference PPM's pixels, so the saved file must equal a direct
    // encoding of those pixels at the same quality.
    EXPECT_TRUE(ReadBytes(Folder / "out.jpg") == EncodeJpeg(Truth, 50));
    const TJpegHeader Header = ReadJpegHeader(ReadBytes(Folder / "out.jpg"));
    EXPECT_FALSE(Header.Gray);
    EXPECT_EQ(Header.Width, 99);
    // Both ends of the quality range are accepted.
    EXPECT_TRUE(SaveAsJpeg(Picture, Folder / "out.jpg", 1));
    EXPECT_TRUE(SaveAsJpeg(Picture, Folder / "out.jpg", 100));
}

TEST(SaveAsJpeg, APictureWithoutAnImageWritesNoFile)
{
    TTempFolder Folder;
    TPicture Nothing;
    EXPECT_FALSE(SaveAsJpeg(Nothing, Folder / "none.jpg", 90));
    EXPECT_FALSE(std::filesystem::exists(Folder / "none.jpg"));

    // The empty icon after a failed JPEG stage: no file, and an older file stays.
    TPicture Failed;
    // The load throws, yet the picture keeps an empty icon, which must count as having no image.
    EXPECT_THROW(LoadPictureFile(Failed, Corpus("jpeg/empty_0bytes.bmp")), EJPEG);
    WriteBytes(Folder / "old.jpg", {1, 2, 3});
    // Refusing happens before the target is opened, so the older file's three bytes survive.
    EXPECT_FALSE(SaveAsJpeg(Failed, Folder / "old.jpg", 90));
    EXPECT_EQ(ReadBytes(Folder / "old.jpg"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(SaveAsJpeg, AFolderThatCannotBeWrittenGivesFalse)
{
    TTempFolder Folder;
    TPicture Picture;
    LoadPictureFile(Picture, Corpus("jpeg/c420_ladybird_1x1.jpg"));
    EXPECT_FALSE(SaveAsJpeg(Picture, Folder / "missing/out.jpg", 90));
    // The folder stays empty: the missing subfolder is not created and no partial file is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder / ""), {}), 0);
}

TEST(JpegEncode, PicturesWiderThanJpegAllowsAreRefused)
{
    TBitmap Wide;
    Wide.SetFormat(24, {});
    // One column past 65500.
    Wide.SetSize(65501, 1);
    EXPECT_THROW(EncodeJpeg(Wide, 90), EJPEG);
}

TEST(JpegImage, SavingWithoutPixelsIsRefused)
{
    TJPEGImage Jpeg;
    EXPECT_TRUE(Jpeg.Empty());
    EXPECT_THROW(Jpeg.SaveToBytes(), EInvalidGraphic);
    // Assigning an empty bitmap still leaves nothing to compress, and CompressBitmap refuses the
    // same case directly.
    Jpeg.Assign(TBitmap());
    EXPECT_THROW(Jpeg.SaveToBytes(), EInvalidGraphic);
    EXPECT_THROW(CompressBitmap(TBitmap(), 90, {}), EInvalidGraphic);
}

}  // namespace
