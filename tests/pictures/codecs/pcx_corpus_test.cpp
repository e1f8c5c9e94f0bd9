// The PCX files of the corpus, loaded as the program loads a file: pixels
// equal the independent decoders' references; failures keep the picture.
#include <gtest/gtest.h>

#include <string>

#include "codec_test_support.h"
#include "pictures/errors.h"
#include "pictures/icon.h"
#include "pictures/pcx/pcx_bitmap.h"
#include "pictures/picture.h"

namespace {

using namespace codec_test;

// One corpus case: the file to load, the bits per pixel the loaded bitmap must have, and the
// netpbm reference whose samples its pixels must equal.
struct TLoads {
    const char* File;
    int BitsPerPixel;
    const char* Reference;
};

TEST(PcxCorpus, LoadsWithTheReferencePixels)
{
    // Several files share one reference: the ImageMagick copy and the encoding0 files are checked
    // against the 99x75 netpbm reference, and the sixteen-colour 3x5 file against the 256-colour
    // 3x5 one.
    const TLoads Cases[] = {
        {"pcx/p8_netpbm_ladybird_99x75.pcx", 8, "pcx/ref/p8_netpbm_ladybird_99x75.ppm"},
        {"pcx/p8_netpbm_ladybird_3x5.pcx", 8, "pcx/ref/p8_netpbm_ladybird_3x5.ppm"},
        {"pcx/p8_netpbm_ladybird_100x60.pcx", 8, "pcx/ref/p8_netpbm_ladybird_100x60.ppm"},
        {"pcx/p8_netpbm_ladybird_641x20.pcx", 8, "pcx/ref/p8_netpbm_ladybird_641x20.ppm"},
        {"pcx/p8_netpbm_ladybird_1x1.pcx", 8, "pcx/ref/p8_netpbm_ladybird_1x1.ppm"},
        {"pcx/p8_imagemagick_ladybird_99x75.pcx", 8, "pcx/ref/p8_netpbm_ladybird_99x75.ppm"},
        {"pcx/p8_pillow_ladybird_99x75.pcx", 8, "pcx/ref/p8_pillow_ladybird_99x75.ppm"},
        {"pcx/p8_pillow_gray_dune_96x60.pcx", 8, "pcx/ref/p8_pillow_gray_dune_96x60.ppm"},
        {"pcx/p8_netpbm_ladybird_99x75_encoding0.pcx", 8, "pcx/ref/p8_netpbm_ladybird_99x75.ppm"},
        {"pcx/P8_NETPBM_LADYBIRD_17X13.PCX", 8, "pcx/ref/P8_NETPBM_LADYBIRD_17X13.ppm"},
        {"pcx/p16_netpbm_ladybird_99x75.pcx", 4, "pcx/ref/p16_netpbm_ladybird_99x75.ppm"},
        {"pcx/p16_netpbm_ladybird_100x60.pcx", 4, "pcx/ref/p16_netpbm_ladybird_100x60.ppm"},
        {"pcx/p16_netpbm_ladybird_3x5.pcx", 4, "pcx/ref/p8_netpbm_ladybird_3x5.ppm"},
        {"pcx/p16_netpbm_ladybird_640x40.pcx", 4, "pcx/ref/p16_netpbm_ladybird_640x40.ppm"},
        {"pcx/p16_netpbm_ladybird_641x20.pcx", 4, "pcx/ref/p16_netpbm_ladybird_641x20.ppm"},
        {"pcx/p16_netpbm_ladybird_99x75_encoding0.pcx", 4, "pcx/ref/p16_netpbm_ladybird_99x75.ppm"},
        // An unsupported PCX header followed by a BMP file: read as that BMP.
        {"pcx/pcx24header_then_bmp_at_70.pcx", 8, "bmp/ref/suite_g_pal8-0.ppm"},
    };
    for (const TLoads& C : Cases) {
        SCOPED_TRACE(C.File);
        TPicture Picture;
        // Loads through the program's own file entry point, so a file is read by whatever decoder
        // claims it, not only the PCX one.
        LoadPictureFile(Picture, Corpus(C.File));
        const TBitmap& Bitmap = Picture.Bitmap();
        const TNetpbm Ref = ReadNetpbm(Corpus(C.Reference));
        EXPECT_EQ(Bitmap.Width(), Ref.Width);
        EXPECT_EQ(Bitmap.Height(), Ref.Height);
        // Sixteen-colour files must stay 4 bits per pixel rather than being widened to 8.
        EXPECT_EQ(Bitmap.BitsPerPixel(), C.BitsPerPixel);
        // The whole RGB sample vector is compared at once, so any pixel that differs fails the
        // case without saying where.
        EXPECT_TRUE(Rgb(Bitmap) == Ref.Samples);
    }
}

TEST(PcxCorpus, SixteenColourFilesTakeTheHeaderColours)
{
    TPicture Picture;
    LoadPictureFile(Picture, Corpus("pcx/p16_netpbm_ladybird_99x75.pcx"));
    const std::vector<uint8_t> File = ReadBytes(Corpus("pcx/p16_netpbm_ladybird_99x75.pcx"));
    const std::vector<TRGBQuad>& Table = Picture.Bitmap().ColorTable();
    // Exactly 16 entries are expected, not a padded 256-entry table.
    ASSERT_EQ(Table.size(), 16u);
    for (size_t I = 0; I < 16; ++I)
        EXPECT_EQ(Table[I], (TRGBQuad{File[16 + 3 * I + 2], File[16 + 3 * I + 1], File[16 + 3 * I], 0}));
}

TEST(PcxCorpus, WithoutThePaletteMarkerTheIndicesShowAsGrays)
{
    TPicture Picture;
    LoadPictureFile(Picture, Corpus("pcx/p8_netpbm_ladybird_99x75_nomarker.pcx"));
    // The reference holds the raw indices as a gray map; GrayToRgb widens each index to equal R, G
    // and B samples.
    const TNetpbm Indices = ReadNetpbm(Corpus("pcx/ref/p8_netpbm_ladybird_99x75_nomarker_indices.pgm"));
    EXPECT_EQ(Picture.Bitmap().BitsPerPixel(), 8);
    EXPECT_TRUE(Rgb(Picture.Bitmap()) == GrayToRgb(Indices.Samples));
}

TEST(PcxCorpus, FailuresKeepThePictureShownBefore)
{
    // The 3x5 file is shown first; each later file must fail with the given message and leave that
    // picture in place.
    ExpectFailuresKeepThePicture("pcx/p8_netpbm_ladybird_3x5.pcx", {
        {"pcx/p8_netpbm_ladybird_99x75_truncated.pcx", "Stream read error"},
        {"pcx/p16_netpbm_ladybird_99x75_truncated.pcx", "Stream read error"},
        {"pcx/unsup_netpbm_24bit_8bit_3planes_99x75.pcx", "Bitmap image is not valid"},
        {"pcx/unsup_pillow_1bit_1plane_99x75.pcx", "Bitmap image is not valid"},
    });
}

TEST(PcxCorpus, FiftyBytesOfTextGiveAnEmptyBitmapAndThenAJpegError)
{
    TPicture Picture;
    try {
        LoadPictureFile(Picture, Corpus("pcx/unsup_text_50bytes.pcx"));
        // Reached only if loading returned without throwing.
        ADD_FAILURE() << "loaded";
    } catch (const EJPEG& E) {
        EXPECT_STREQ(E.what(), "JPEG error #53: Not a JPEG file: starts with 0x54 0x68");
    }
    // Even after the exception the picture's graphic must be a TIcon, checked with dynamic_cast.
    EXPECT_NE(dynamic_cast<TIcon*>(Picture.Graphic()), nullptr);
}

}  // namespace
