// PNG files read and written through libspng: the corpus's files against
// reference decodes by other tools, transparency over the background, the
// palette kept, a PNG under another format's name, damaged files; results
// written as PNG read back equal to the BMP results.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "codec_test_support.h"
#include "pictures/bmp/bmp_codec.h"
#include "pictures/errors.h"
#include "pictures/picture.h"
#include "pictures/picture_file.h"
#include "pictures/png/png_writer.h"
#include "pixel/errors.h"
#include "tests/support/png_files.h"

namespace {

using namespace codec_test;

// Background used by the transparency cases. As 0xRRGGBB it is red 0x30, green 0x80, blue 0xC0, so
// a fully transparent palette entry becomes the quad {0xC0, 0x80, 0x30, 0}, since quads are stored
// blue first.
constexpr uint32_t Blue = 0x3080C0;

// One load case: the corpus file, the bit depth the loaded bitmap must have, and the decode its
// pixels must equal.
struct TLoads {
    const char* File;
    int BitsPerPixel;
    const char* Reference;  // under png/ref/ unless it names its folder
    // Cases left at the default compare with the references that have no _on_ suffix. Cases set to
    // Blue compare with the _on_3080c0 ones.
    uint32_t Background = DefaultBackground;
};

// Finds the reference decode and turns it into RGB bytes. A name with a slash, such as
// "jpeg/ref/c420_ladybird_99x75.ppm", is used as given; any other name is looked up under
// png/ref/. One-channel references are widened to RGB so they compare with Rgb(Bitmap).
std::vector<uint8_t> ReferenceRgb(const std::string& Name)
{
    const TNetpbm Ref = ReadNetpbm(Corpus(Name.find('/') != std::string::npos ? Name : "png/ref/" + Name));
    return Ref.Channels == 1 ? GrayToRgb(Ref.Samples) : Ref.Samples;
}

// The expected depths are part of what is tested. Every palette file, even pal1, loads as 8 bits,
// and so does gray8. gray4, gray2, gray1, the 16-bit files and all files with alpha or tRNS except
// the palette one load as 24 bits.
TEST(PngCorpus, LoadsWithTheReferencePixels)
{
    const TLoads Cases[] = {
        {"rgb8_netpbm_ladybird_99x75.png", 24, "jpeg/ref/c420_ladybird_99x75.ppm"},
        {"rgb8_interlaced_netpbm_ladybird_99x75.png", 24, "jpeg/ref/c420_ladybird_99x75.ppm"},
        {"pal8_netpbm_ladybird_99x75.png", 8, "pal8_netpbm_ladybird_99x75.ppm"},
        {"pal4_netpbm_ladybird_99x75.png", 8, "pal4_netpbm_ladybird_99x75.ppm"},
        {"pal2_interlaced_netpbm_ladybird_99x75.png", 8, "pal2_interlaced_netpbm_ladybird_99x75.ppm"},
        {"pal1_netpbm_ladybird_99x75.png", 8, "pal1_netpbm_ladybird_99x75.ppm"},
        {"gray8_netpbm_ladybird_99x75.png", 8, "gray8_netpbm_ladybird_99x75.ppm"},
        {"gray4_netpbm_ladybird_99x75.png", 24, "gray4_netpbm_ladybird_99x75.ppm"},
        {"gray2_netpbm_ladybird_99x75.png", 24, "gray2_netpbm_ladybird_99x75.ppm"},
        {"gray1_netpbm_ladybird_99x75.png", 24, "gray1_netpbm_ladybird_99x75.ppm"},
        // 16-bit samples rounded to the nearest 8-bit value: every gray value.
        {"gray16_ramp_netpbm_256x256.png", 24, "gray16_ramp_netpbm_256x256.pgm"},
        {"rgb16_netpbm_ladybird_99x75.png", 24, "rgb16_netpbm_ladybird_99x75.ppm"},
        // Transparency laid over white and over another colour.
        {"pal8_trns_netpbm_ladybird_99x75.png", 8, "pal8_trns_netpbm_ladybird_99x75.ppm"},
        {"pal8_trns_netpbm_ladybird_99x75.png", 8, "pal8_trns_netpbm_ladybird_99x75_on_3080c0.ppm", Blue},
        {"gray8_trns_netpbm_ladybird_99x75.png", 24, "gray8_trns_netpbm_ladybird_99x75.ppm"},
        {"gray8_trns_netpbm_ladybird_99x75.png", 24, "gray8_trns_netpbm_ladybird_99x75_on_3080c0.ppm", Blue},
        {"graya8_netpbm_ladybird_99x75.png", 24, "graya8_netpbm_ladybird_99x75.ppm"},
        {"graya8_netpbm_ladybird_99x75.png", 24, "graya8_netpbm_ladybird_99x75_on_3080c0.ppm", Blue},
        {"rgba8_netpbm_ladybird_99x75.png", 24, "rgba8_netpbm_ladybird_99x75.ppm"},
        {"rgba8_netpbm_ladybird_99x75.png", 24, "rgba8_netpbm_ladybird_99x75_on_3080c0.ppm", Blue},
        {"rgba16_netpbm_ladybird_99x75.png", 24, "rgba16_netpbm_ladybird_99x75.ppm"},
        {"rgba16_netpbm_ladybird_99x75.png", 24, "rgba16_netpbm_ladybird_99x75_on_3080c0.ppm", Blue},
    };
    for (const TLoads& C : Cases) {
        // The background goes into the trace because four files are loaded twice, once per
        // background.
        SCOPED_TRACE(std::string(C.File) + " on " + std::to_string(C.Background));
        TPicture Picture;
        // LoadPictureFile returns its warnings, and none is expected here.
        EXPECT_TRUE(LoadPictureFile(Picture, Corpus(std::string("png/") + C.File), C.Background).empty());
        const TBitmap& Bitmap = Picture.Bitmap();
        EXPECT_EQ(Bitmap.BitsPerPixel(), C.BitsPerPixel);
        // The pixels are compared with == inside EXPECT_TRUE, so a mismatch reports the case
        // through the trace but prints no pixel dump.
        EXPECT_TRUE(Rgb(Bitmap) == ReferenceRgb(C.Reference));
    }
}

// An 8-bit gray file keeps its indices, so its table must map index i to the gray quad (i, i, i,
// 0).
TEST(PngCorpus, EightBitGrayHasTheTableOfGrays)
{
    TPicture Picture;
    LoadPictureFile(Picture, Corpus("png/gray8_netpbm_ladybird_99x75.png"));
    const std::vector<TRGBQuad>& Table = Picture.Bitmap().ColorTable();
    ASSERT_EQ(Table.size(), 256u);
    for (int I = 0; I < 256; ++I)
        EXPECT_EQ(Table[size_t(I)], (TRGBQuad{uint8_t(I), uint8_t(I), uint8_t(I), 0}));
}

// A 4x1 palette picture whose entries are red 200 at alpha 0, 128, 255 and
// one entry past the tRNS chunk.
std::vector<uint8_t> PartlyTransparentPalette()
{
    // Bit depth 8, colour type 3 (palette). The four-entry PLTE has only three tRNS alphas, so
    // entry 3, (10, 20, 30), stays opaque. The image data is one row: filter byte 0, then indices
    // 0, 1, 2, 3.
    return MakePng(4, 1, 8, 3, {{"PLTE", {200, 0, 0, 200, 0, 0, 200, 0, 0, 10, 20, 30}}, {"tRNS", {0, 128, 255}}},
                   {0, 0, 1, 2, 3});
}

TEST(Png, APaletteKeepsItsEntriesWithTheTransparentOnesOverTheBackground)
{
    TTempFolder Folder;
    WriteBytes(Folder / "p.png", PartlyTransparentPalette());
    TPicture Picture;
    LoadPictureFile(Picture, Folder / "p.png", Blue);
    const TBitmap& Bitmap = Picture.Bitmap();
    // The palette is kept instead of being expanded to 24 bits, even with transparency.
    EXPECT_EQ(Bitmap.BitsPerPixel(), 8);
    // Red (200 * 128 + 48 * 127 + 127) / 255 = 124, green (128 * 127 + 127) /
    // 255 = 64, blue (192 * 127 + 127) / 255 = 96.
    const std::vector<TRGBQuad> Expected = {{0xC0, 0x80, 0x30, 0}, {96, 64, 124, 0}, {0, 0, 200, 0}, {30, 20, 10, 0}};
    // Entry 0 at alpha 0 is exactly the background; entry 2 at alpha 255 is the plain red 200.
    EXPECT_EQ(Bitmap.ColorTable(), Expected);
    // The indices come through unchanged, so only the table carries the blending.
    EXPECT_EQ(std::vector<uint8_t>(Bitmap.ScanLine(0), Bitmap.ScanLine(0) + 4), (std::vector<uint8_t>{0, 1, 2, 3}));
}

TEST(Png, UnderAnotherFormatsNameIsReadByItsContentWithAWarning)
{
    TTempFolder Folder;
    const std::vector<uint8_t> File = ReadBytes(Corpus("png/rgb8_netpbm_ladybird_99x75.png"));
    // The file is read by its content. The warning names the extension in lower case, so "PCX" is
    // reported as .pcx.
    for (const auto& [Extension, Named] : {std::pair{"jpg", "jpg"}, {"bmp", "bmp"}, {"PCX", "pcx"}}) {
        SCOPED_TRACE(Extension);
        const std::string Name = Folder / (std::string("photo.") + Extension);
        WriteBytes(Name, File);
        TPicture Picture;
        EXPECT_EQ(LoadPictureFile(Picture, Name),
                  std::vector<std::string>{std::string("PNG data under a .") + Named + " name; read as PNG"});
        EXPECT_TRUE(Rgb(Picture.Bitmap()) == ReferenceRgb("jpeg/ref/c420_ladybird_99x75.ppm"));
        // ClaimedExtent also reads the header by content, not by extension, giving 99 x 75.
        const std::optional<TPictureExtent> Claimed = TPictureFile(Name).ClaimedExtent();
        ASSERT_TRUE(Claimed);
        EXPECT_EQ(Claimed->Width, 99);
        EXPECT_EQ(Claimed->Height, 75);
    }
}

// The files carry no image data, so the extent comes from the header alone. For 4000 x 3000 at 8
// bits the bitmap is 12,000,000 bytes, leaving 200,000 for the decoder. At 24 bits it is
// 36,000,000 bytes, leaving 300,000 for 16-bit RGBA rows and working memory.
TEST(Png, TheClaimedExtentCountsTheBitmapAndTheDecodersMemory)
{
    const struct {
        std::vector<uint8_t> File;
        uint64_t AtLeast, AtMost;
    } Cases[] = {
        // 8 bits a pixel, rows of 4000 bytes, and libspng's working memory.
        {MakePng(4000, 3000, 8, 3, {{"PLTE", {0, 0, 0}}}, {}), 12000000, 12200000},
        // 24 bits a pixel and 16-bit RGBA rows.
        {MakePng(4000, 3000, 16, 6, {}, {}), 36000000, 36300000},
    };
    TTempFolder Folder;
    for (const auto& C : Cases) {
        WriteBytes(Folder / "x.png", C.File);
        const std::optional<TPictureExtent> Claimed = TPictureFile(Folder / "x.png").ClaimedExtent();
        ASSERT_TRUE(Claimed);
        EXPECT_EQ(Claimed->Width, 4000);
        EXPECT_GE(Claimed->DecodedBytes, C.AtLeast);
        EXPECT_LE(Claimed->DecodedBytes, C.AtMost);
    }
}

// The corpus's RGB file with a change at byte At, or cut to Size bytes.
std::vector<uint8_t> Damaged(size_t At, size_t Size = SIZE_MAX)
{
    // At = SIZE_MAX changes no byte, and the default Size keeps the whole file. A change flips bit
    // 0x40 of one byte.
    std::vector<uint8_t> File = ReadBytes(Corpus("png/rgb8_netpbm_ladybird_99x75.png"));
    if (At < File.size())
        File[At] ^= 0x40;
    File.resize(std::min(Size, File.size()));
    return File;
}

TEST(Png, DamagedDataIsRefusedInWordsAndKeepsThePictureShownBefore)
{
    // Length - 13 lands on the last CRC byte of the chunk before IEND, because IEND takes the
    // final 12 bytes (length, type, CRC).
    const size_t Length = ReadBytes(Corpus("png/rgb8_netpbm_ladybird_99x75.png")).size();
    const struct {
        const char* Name;
        std::vector<uint8_t> File;
        const char* Message;
    } Cases[] = {
        {"a changed byte in the image data", Damaged(Length / 2), "The PNG data is damaged: "},
        // The last byte of the image data chunk's CRC, before the end chunk.
        {"a changed CRC", Damaged(Length - 13), "The PNG data is damaged: invalid chunk checksum"},
        {"cut in the image data", Damaged(SIZE_MAX, Length / 2),
         "The PNG data is damaged: it ends before its picture is complete"},
        {"without image data", PngWithoutImageData(), "The PNG data is damaged"},
        {"a palette picture without a palette", MakePng(1, 1, 8, 3, {}, {0, 0}), "The PNG data is damaged"},
        {"text", BytesOf("Not a picture at all, only a few words."),
         "This is not PNG data: it does not begin with the PNG signature"},
        {"empty", {}, "This is not PNG data"},
    };
    TTempFolder Folder;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        WriteBytes(Folder / "bad.png", C.File);
        TPicture Picture;
        // A good picture is loaded first, so the check after the failed load can see that it is
        // still the one held.
        LoadPictureFile(Picture, Corpus("png/pal1_netpbm_ladybird_99x75.png"));
        const TGraphic* Before = Picture.Graphic();
        try {
            LoadPictureFile(Picture, Folder / "bad.png");
            ADD_FAILURE() << "loaded";
        } catch (const EInvalidGraphic& E) {
            // rfind(Message, 0) == 0 makes Message a prefix of what(), so short messages accept
            // any detail after them.
            EXPECT_EQ(std::string(E.what()).rfind(C.Message, 0), 0u) << E.what();
        }
        // Pointer equality: the failed load must not replace or clear the graphic already held.
        EXPECT_EQ(Picture.Graphic(), Before);
    }
}

TEST(Png, ASizePastTheProgramsLimitsIsRefusedFromTheHeader)
{
    TTempFolder Folder;
    // 100000 x 100000 RGB would be 3e10 bytes at 24 bits. The 300001 zeros are just one row: a
    // filter byte plus 100000 * 3 bytes.
    WriteBytes(Folder / "huge.png", MakePng(100000, 100000, 8, 2, {}, std::vector<uint8_t>(300001, 0)));
    // The header alone is enough to refuse: no extent is claimed, and loading throws
    // EPictureTooLarge.
    EXPECT_FALSE(TPictureFile(Folder / "huge.png").ClaimedExtent());
    TPicture Picture;
    EXPECT_THROW(LoadPictureFile(Picture, Folder / "huge.png"), EPictureTooLarge);
}

// Bitmap written as PNG and as BMP, both read back.
void ExpectPngReadsAsTheBmp(const TBitmap& Bitmap, int PngDepth, int PngColorType)
{
    TTempFolder Folder;
    WritePngFile(Bitmap, Folder / "out.png");
    WriteBmpFile(Bitmap, Folder / "out.bmp");
    const std::vector<uint8_t> Png = ReadBytes(Folder / "out.png");
    ASSERT_GT(Png.size(), 26u);
    // Bytes 24 and 25 are the IHDR bit depth and colour type: an 8-byte signature, then length,
    // type, width and height of 4 bytes each.
    EXPECT_EQ(Png[24], PngDepth);
    EXPECT_EQ(Png[25], PngColorType);
    TPicture FromPng, FromBmp;
    LoadPictureFile(FromPng, Folder / "out.png");
    LoadPictureFile(FromBmp, Folder / "out.bmp");
    EXPECT_EQ(FromPng.Bitmap().Width(), Bitmap.Width());
    EXPECT_EQ(FromPng.Bitmap().Height(), Bitmap.Height());
    EXPECT_TRUE(Rgb(FromPng.Bitmap()) == Rgb(FromBmp.Bitmap()));
    // Colour type 3 is a palette file. Its table is padded past the BMP's entries, so the
    // comparison pads the BMP table with default quads to the longer length.
    if (PngColorType == 3) {
        EXPECT_EQ(FromPng.Bitmap().BitsPerPixel(), 8);
        // The BMP's table, and black for the indices past it.
        const std::vector<TRGBQuad>& Table = FromBmp.Bitmap().ColorTable();
        std::vector<TRGBQuad> Expected(std::max(Table.size(), FromPng.Bitmap().ColorTable().size()));
        std::copy(Table.begin(), Table.end(), Expected.begin());
        EXPECT_EQ(FromPng.Bitmap().ColorTable(), Expected);
    }
}

// Palette BMPs keep their index depth (1, 4 or 8) as colour type 3. Every other bitmap, including
// the RGBA PNG that loads as 24 bits, is written as 8-bit RGB, colour type 2, with no alpha.
TEST(PngWriter, ReadsBackAsTheBmpResult)
{
    const struct {
        const char* File;
        int Depth, ColorType;
    } Cases[] = {
        {"bmp/suite/g/pal1.bmp", 1, 3},
        {"bmp/suite/g/pal4.bmp", 4, 3},
        {"bmp/suite/g/pal8.bmp", 8, 3},
        {"bmp/suite/g/pal8w125.bmp", 8, 3},
        {"bmp/suite/g/rgb16.bmp", 8, 2},
        {"bmp/suite/g/rgb16-565.bmp", 8, 2},
        {"bmp/suite/g/rgb24.bmp", 8, 2},
        {"bmp/suite/g/rgb32bf.bmp", 8, 2},
        {"png/rgba8_netpbm_ladybird_99x75.png", 8, 2},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        TPicture Picture;
        LoadPictureFile(Picture, Corpus(C.File));
        ExpectPngReadsAsTheBmp(Picture.Bitmap(), C.Depth, C.ColorType);
    }
}

TEST(PngWriter, IndicesPastTheColourTableStayBlack)
{
    TBitmap Bitmap;
    // A 4-bit bitmap whose table has one entry.
    Bitmap.SetFormat(4, {{10, 20, 30, 0}});
    Bitmap.Allocate(3, 2);
    // 0x0F sets two pixels of row 1 to index 0 and index 15, and 15 lies past the single table
    // entry.
    Bitmap.ScanLine(1)[0] = 0x0F;
    ExpectPngReadsAsTheBmp(Bitmap, 4, 3);
}

TEST(PngWriter, AFailedWriteLeavesWhatStoodThere)
{
    TTempFolder Folder;
    // A folder with content stands at the target name, so the write must fail.
    std::filesystem::create_directory(Folder / "taken.png");
    WriteBytes(Folder / "taken.png/inside", BytesOf("kept"));
    TPicture Picture;
    LoadPictureFile(Picture, Corpus("png/pal4_netpbm_ladybird_99x75.png"));
    try {
        WritePngFile(Picture.Bitmap(), Folder / "taken.png");
        ADD_FAILURE() << "wrote over a folder";
    } catch (const EFCreateError& E) {
        EXPECT_EQ(std::string(E.what()), "Cannot create file \"" + (Folder / "taken.png") + "\". Is a directory");
    }
    EXPECT_EQ(ReadBytes(Folder / "taken.png/inside"), BytesOf("kept"));
    // Nothing else is left in the folder beside the one that stood there.
    EXPECT_EQ(Folder.Files(), std::vector<std::string>{"taken.png"});
}

TEST(PngWriter, AnEmptyBitmapWritesNoFile)
{
    TTempFolder Folder;
    try {
        // A default TBitmap has no pixels. The write must throw before a file is created, which
        // the empty listing confirms.
        WritePngFile(TBitmap(), Folder / "none.png");
        ADD_FAILURE() << "wrote";
    } catch (const EInvalidGraphic& E) {
        EXPECT_STREQ(E.what(), "There is no picture to write");
    }
    EXPECT_TRUE(Folder.Files().empty());
}

}  // namespace
