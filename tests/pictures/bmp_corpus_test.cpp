// Every BMP file of the shared corpus loads with the pixels of its
// independent reference decode, or fails with the expected message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "pictures/bitmap_rows.h"
#include "pictures/picture.h"
#include "pixel/fast_bmp.h"
#include "tests/support/corpus.h"
#include "tests/support/netpbm.h"

namespace {

// Loads compares pixels with the reference. Fails needs an EError, with Message when one is given,
// and the earlier picture must stay. Open accepts both loading and an EError.
enum TOutcome { Loads, Fails, Open };

struct TCorpusCase {
    // File and Reference are paths under the corpus's bmp folder, and BmpFile adds that prefix to
    // both.
    const char* File;
    TOutcome Outcome;
    int BitsPerPixel;       // for Loads; 24 for run-length files, which are expanded
    const char* Reference;  // for Loads
    int Tolerance;          // per channel; -1: the reference is informative only
    const char* Message;    // for Fails; empty when any error will do
};

// One entry stands for each corpus file. A single reference often serves several encodings of one
// picture; for example, the OS/2, v4, v5, top-down and run-length forms of pal8 are all compared
// with suite_g_pal8-0.ppm. The 16-bit files, whose channels hold fewer than 8 bits, are allowed a
// difference of 7 per channel.
const TCorpusCase Cases[] = {
    {"suite/g/pal1.bmp", Loads, 1, "ref/suite_g_pal1.ppm", 0, ""},
    {"suite/g/pal1bg.bmp", Loads, 1, "ref/suite_g_pal1bg.ppm", 0, ""},
    {"suite/g/pal1wb.bmp", Loads, 1, "ref/suite_g_pal1.ppm", 0, ""},
    {"suite/g/pal4.bmp", Loads, 4, "ref/suite_g_pal4.ppm", 0, ""},
    {"suite/g/pal4gs.bmp", Loads, 4, "ref/suite_g_pal4gs.ppm", 0, ""},
    {"suite/g/pal4rle.bmp", Loads, 24, "ref/suite_g_pal4.ppm", 0, ""},
    {"suite/g/pal8-0.bmp", Loads, 8, "ref/suite_g_pal8-0.ppm", 0, ""},
    {"suite/g/pal8.bmp", Loads, 8, "ref/suite_g_pal8-0.ppm", 0, ""},
    {"suite/g/pal8gs.bmp", Loads, 8, "ref/suite_g_pal8gs.ppm", 0, ""},
    {"suite/g/pal8nonsquare.bmp", Loads, 8, "ref/suite_g_pal8nonsquare.ppm", 0, ""},
    {"suite/g/pal8os2.bmp", Loads, 8, "ref/suite_g_pal8-0.ppm", 0, ""},
    {"suite/g/pal8rle.bmp", Loads, 24, "ref/suite_g_pal8-0.ppm", 0, ""},
    {"suite/g/pal8topdown.bmp", Loads, 8, "ref/suite_g_pal8-0.ppm", 0, ""},
    {"suite/g/pal8v4.bmp", Loads, 8, "ref/suite_g_pal8-0.ppm", 0, ""},
    {"suite/g/pal8v5.bmp", Loads, 8, "ref/suite_g_pal8-0.ppm", 0, ""},
    {"suite/g/pal8w124.bmp", Loads, 8, "ref/suite_g_pal8w124.ppm", 0, ""},
    {"suite/g/pal8w125.bmp", Loads, 8, "ref/suite_g_pal8w125.ppm", 0, ""},
    {"suite/g/pal8w126.bmp", Loads, 8, "ref/suite_g_pal8w126.ppm", 0, ""},
    {"suite/g/rgb16-565.bmp", Loads, 16, "ref/suite_g_rgb16-565.ppm", 7, ""},
    {"suite/g/rgb16-565pal.bmp", Loads, 16, "ref/suite_g_rgb16-565.ppm", 7, ""},
    {"suite/g/rgb16.bmp", Loads, 16, "ref/suite_g_rgb16.ppm", 7, ""},
    {"suite/g/rgb16bfdef.bmp", Loads, 16, "ref/suite_g_rgb16.ppm", 7, ""},
    {"suite/g/rgb24.bmp", Loads, 24, "ref/suite_g_rgb24.ppm", 0, ""},
    {"suite/g/rgb24pal.bmp", Loads, 24, "ref/suite_g_rgb24.ppm", 0, ""},
    {"suite/g/rgb32.bmp", Loads, 32, "ref/suite_g_rgb24.ppm", 0, ""},
    {"suite/g/rgb32bf.bmp", Loads, 32, "ref/suite_g_rgb24.ppm", 0, ""},
    {"suite/g/rgb32bfdef.bmp", Loads, 32, "ref/suite_g_rgb24.ppm", 0, ""},
    {"suite/q/pal1huffmsb.bmp", Open, 0, "", 0, ""},
    {"suite/q/pal1p1.bmp", Loads, 1, "ref/suite_q_pal1p1.ppm", 0, ""},
    {"suite/q/pal2.bmp", Open, 0, "", 0, ""},
    {"suite/q/pal2color.bmp", Open, 0, "", 0, ""},
    {"suite/q/pal4rlecut.bmp", Open, 0, "", 0, ""},
    {"suite/q/pal4rletrns.bmp", Open, 0, "", 0, ""},
    {"suite/q/pal8offs.bmp", Loads, 8, "ref/suite_q_pal8offs.ppm", 0, ""},
    {"suite/q/pal8os2-hs.bmp", Loads, 8, "ref/suite_g_pal8-0.ppm", 0, ""},
    {"suite/q/pal8os2-sz.bmp", Loads, 8, "ref/suite_g_pal8-0.ppm", 0, ""},
    {"suite/q/pal8os2sp.bmp", Loads, 8, "ref/suite_q_pal8os2sp.ppm", 0, ""},
    {"suite/q/pal8os2v2-16.bmp", Open, 0, "", 0, ""},
    {"suite/q/pal8os2v2-40sz.bmp", Loads, 8, "ref/suite_g_pal8-0.ppm", 0, ""},
    {"suite/q/pal8os2v2-sz.bmp", Loads, 8, "ref/suite_g_pal8-0.ppm", 0, ""},
    {"suite/q/pal8os2v2.bmp", Loads, 8, "ref/suite_g_pal8-0.ppm", 0, ""},
    {"suite/q/pal8oversizepal.bmp", Loads, 8, "ref/suite_g_pal8-0.ppm", 0, ""},
    {"suite/q/pal8rlecut.bmp", Open, 0, "", 0, ""},
    {"suite/q/pal8rletrns.bmp", Open, 0, "", 0, ""},
    {"suite/q/rgb16-231.bmp", Loads, 16, "ref/suite_q_rgb16-231.ppm", -1, ""},
    {"suite/q/rgb16-3103.bmp", Loads, 16, "ref/suite_q_rgb16-3103.ppm", -1, ""},
    {"suite/q/rgb16faketrns.bmp", Loads, 16, "ref/suite_g_rgb16.ppm", 7, ""},
    {"suite/q/rgb24jpeg.bmp", Open, 0, "", 0, ""},
    {"suite/q/rgb24largepal.bmp", Loads, 24, "ref/suite_g_rgb24.ppm", 0, ""},
    {"suite/q/rgb24lprof.bmp", Loads, 24, "ref/suite_g_rgb24.ppm", 0, ""},
    {"suite/q/rgb24png.bmp", Open, 0, "", 0, ""},
    {"suite/q/rgb24prof.bmp", Loads, 24, "ref/suite_g_rgb24.ppm", 0, ""},
    {"suite/q/rgb24prof2.bmp", Loads, 24, "ref/suite_q_rgb24prof2.ppm", 0, ""},
    {"suite/q/rgb24rle24.bmp", Open, 0, "", 0, ""},
    {"suite/q/rgb32-111110.bmp", Loads, 32, "ref/suite_q_rgb32-111110.ppm", -1, ""},
    {"suite/q/rgb32-7187.bmp", Loads, 32, "ref/suite_q_rgb32-7187.ppm", -1, ""},
    {"suite/q/rgb32-xbgr.bmp", Loads, 32, "ref/suite_g_rgb24.ppm", 0, ""},
    {"suite/q/rgb32fakealpha.bmp", Loads, 32, "ref/suite_g_rgb24.ppm", 0, ""},
    {"suite/q/rgb32h52.bmp", Loads, 32, "ref/suite_g_rgb24.ppm", 0, ""},
    {"suite/q/rgba16-1924.bmp", Loads, 16, "ref/suite_q_rgba16-1924.ppm", -1, ""},
    {"suite/q/rgba16-4444.bmp", Loads, 16, "ref/suite_q_rgba16-4444.ppm", -1, ""},
    {"suite/q/rgba16-5551.bmp", Loads, 16, "ref/suite_g_rgb16.ppm", 7, ""},
    {"suite/q/rgba32-1.bmp", Loads, 32, "ref/suite_q_rgba32-1.ppm", 0, ""},
    {"suite/q/rgba32-1010102.bmp", Loads, 32, "ref/suite_q_rgba32-1010102.ppm", -1, ""},
    {"suite/q/rgba32-2.bmp", Loads, 32, "ref/suite_q_rgba32-1.ppm", 0, ""},
    {"suite/q/rgba32-61754.bmp", Loads, 32, "ref/suite_q_rgba32-61754.ppm", -1, ""},
    {"suite/q/rgba32-81284.bmp", Loads, 32, "ref/suite_q_rgba32-81284.ppm", -1, ""},
    {"suite/q/rgba32abf.bmp", Open, 0, "", 0, ""},
    {"suite/q/rgba32h56.bmp", Loads, 32, "ref/suite_q_rgba32-1.ppm", 0, ""},
    {"suite/q/rgba64.bmp", Open, 0, "", 0, ""},
    {"suite/b/badbitcount.bmp", Fails, 0, "", 0, "Bitmap image is not valid"},
    {"suite/b/badbitssize.bmp", Loads, 1, "ref/suite_g_pal1.ppm", 0, ""},
    {"suite/b/baddens1.bmp", Loads, 1, "ref/suite_g_pal1.ppm", 0, ""},
    {"suite/b/baddens2.bmp", Loads, 1, "ref/suite_g_pal1.ppm", 0, ""},
    {"suite/b/badfilesize.bmp", Loads, 1, "ref/suite_g_pal1.ppm", 0, ""},
    {"suite/b/badheadersize.bmp", Loads, 1, "ref/suite_g_pal1.ppm", 0, ""},
    {"suite/b/badpalettesize.bmp", Fails, 0, "", 0, "Stream read error"},
    {"suite/b/badplanes.bmp", Fails, 0, "", 0, "Bitmap image is not valid"},
    {"suite/b/badrle.bmp", Open, 0, "", 0, ""},
    {"suite/b/badrle4.bmp", Open, 0, "", 0, ""},
    {"suite/b/badrle4bis.bmp", Open, 0, "", 0, ""},
    {"suite/b/badrle4ter.bmp", Open, 0, "", 0, ""},
    {"suite/b/badrlebis.bmp", Open, 0, "", 0, ""},
    {"suite/b/badrleter.bmp", Open, 0, "", 0, ""},
    {"suite/b/badwidth.bmp", Fails, 0, "", 0, "Bitmap image is not valid"},
    // Indices past the table are unpinned; the reference shows them as the gray of the index.
    {"suite/b/pal8badindex.bmp", Loads, 8, "ref/suite_b_pal8badindex.ppm", -1, ""},
    {"suite/b/reallybig.bmp", Fails, 0, "", 0, ""},
    {"suite/b/rgb16-880.bmp", Open, 0, "", 0, ""},
    {"suite/b/rletopdown.bmp", Open, 0, "", 0, ""},
    {"suite/b/shortfile.bmp", Loads, 1, "ref/suite_b_shortfile.ppm", 0, ""},
    {"suite/x/ba-bm.bmp", Fails, 0, "", 0, "Bitmap image is not valid"},
    {"photo/garden_96x60_24bit_netpbm.bmp", Loads, 24, "ref/photo_garden_96x60_24bit_netpbm.ppm", 0, ""},
    {"photo/dune_96x60_24bit_v5header_imagemagick.bmp", Loads, 24, "ref/photo_dune_96x60_24bit_v5header_imagemagick.ppm", 0, ""},
    {"photo/yellowflower_96x60_24bit_imagemagick.bmp", Loads, 24, "ref/photo_yellowflower_96x60_24bit_imagemagick.ppm", 0, ""},
    {"photo/ladybird_99x75_24bit_os2_netpbm.bmp", Loads, 24, "ref/photo_ladybird_99x75_24bit_os2_netpbm.ppm", 0, ""},
    {"photo/ladybird_99x75_8bit_netpbm.bmp", Loads, 8, "ref/photo_ladybird_99x75_8bit_netpbm.ppm", 0, ""},
    {"photo/ladybird_99x75_4bit_netpbm.bmp", Loads, 4, "ref/photo_ladybird_99x75_4bit_netpbm.ppm", 0, ""},
    {"photo/ladybird_99x75_1bit_netpbm.bmp", Loads, 1, "ref/photo_ladybird_99x75_1bit_netpbm.ppm", 0, ""},
    {"photo/ladybird_99x75_8bit_os2_netpbm.bmp", Loads, 8, "ref/photo_ladybird_99x75_8bit_netpbm.ppm", 0, ""},
    {"photo/ladybird_99x75_8bit_rle8_imagemagick.bmp", Loads, 24, "ref/photo_ladybird_99x75_8bit_netpbm.ppm", 0, ""},
    {"photo/garden_96x60_16bit_565_imagemagick.bmp", Loads, 16, "ref/photo_garden_96x60_16bit_565_imagemagick.ppm", 7, ""},
    {"photo/raindrops_96x60_32bit_imagemagick.bmp", Loads, 32, "ref/photo_raindrops_96x60_32bit_imagemagick.ppm", 0, ""},
    {"photo/raindrops_96x60_8bit_pillow.bmp", Loads, 8, "ref/photo_raindrops_96x60_8bit_pillow.ppm", 0, ""},
    {"photo/ladybird_17x13_24bit_pillow.bmp", Loads, 24, "ref/photo_ladybird_17x13_24bit_pillow.ppm", 0, ""},
    {"photo/garden_96x60.24bit.jpg.bmp", Loads, 24, "ref/photo_garden_96x60_24bit_netpbm.ppm", 0, ""},
};

// A file of the corpus's BMP folder.
std::string BmpFile(const std::string& Name)
{
    return Corpus("bmp/" + Name);
}

// Each entry of Cases becomes its own test through INSTANTIATE_TEST_SUITE_P below.
class BmpCorpus : public testing::TestWithParam<TCorpusCase> {};

TEST_P(BmpCorpus, LoadsOrFailsAsItsManifestSays)
{
    const TCorpusCase& C = GetParam();
    TPicture Picture;
    switch (C.Outcome) {
    case Loads: {
        LoadPictureFile(Picture, BmpFile(C.File));
        const TBitmap& Bitmap = Picture.Bitmap();
        // The bitmap keeps the file's bit depth, except for run-length files, which are expanded
        // to 24 bits.
        EXPECT_EQ(Bitmap.BitsPerPixel(), C.BitsPerPixel);
        // Whatever the depth, the pixels are compared as 24-bit values taken through TBitmapRows
        // and TFastBmp.
        const TFastBmp Pixels = TFastBmp::CreateFromBitmap(TBitmapRows(Bitmap));
        const TNetpbm Reference = ReadNetpbm(BmpFile(C.Reference));
        // The reference must be a three-channel colour file. Its sizes are checked even when
        // Tolerance is -1, which then stops before any pixel is compared.
        ASSERT_EQ(Reference.Channels, 3);
        ASSERT_EQ(Pixels.Width(), Reference.Width);
        ASSERT_EQ(Pixels.Height(), Reference.Height);
        if (C.Tolerance < 0)
            break;
        // Worst is the largest difference in any channel over every pixel.
        int Worst = 0;
        for (int Y = 0; Y < Reference.Height; ++Y)
            for (int X = 0; X < Reference.Width; ++X) {
                const TPixel Got = Pixels.GetPixel(X, Y);
                // Reference.Samples is stored row by row with three bytes per pixel, red first.
                // For example, pixel (2, 1) of a 96-wide picture starts at (1 * 96 + 2) * 3 = 294.
                const uint8_t* Want = &Reference.Samples[(size_t(Y) * size_t(Reference.Width) + size_t(X)) * 3];
                Worst = std::max({Worst, std::abs(Got.R - Want[0]), std::abs(Got.G - Want[1]), std::abs(Got.B - Want[2])});
            }
        EXPECT_LE(Worst, C.Tolerance);
        break;
    }
    case Fails: {
        // A failure in the first stage leaves the picture shown before.
        LoadPictureFile(Picture, BmpFile("suite/g/pal1.bmp"));
        const TGraphic* Before = Picture.Graphic();
        try {
            // The load must throw; reaching the next line means the failing file was accepted.
            LoadPictureFile(Picture, BmpFile(C.File));
            ADD_FAILURE() << "loaded";
        } catch (const EError& E) {
            // An empty Message accepts any EError text, as for reallybig.bmp.
            if (*C.Message) {
                EXPECT_STREQ(E.what(), C.Message);
            }
        }
        // The same TGraphic pointer and pal1.bmp's width of 127 show that the failed load did not
        // replace the earlier picture.
        EXPECT_EQ(Picture.Graphic(), Before);
        EXPECT_EQ(Picture.Bitmap().Width(), 127);
        break;
    }
    // No outcome is fixed here. A load that succeeds also goes through the 24-bit conversion, so
    // its whole bitmap is read, and an EError from either step is accepted.
    case Open:
        try {
            LoadPictureFile(Picture, BmpFile(C.File));
            TFastBmp::CreateFromBitmap(TBitmapRows(Picture.Bitmap()));
        } catch (const EError&) {
        }
        break;
    }
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_';
// for example, "suite/g/pal1.bmp" becomes "suite_g_pal1_bmp".
std::string CaseName(const testing::TestParamInfo<TCorpusCase>& Info)
{
    std::string Name = Info.param.File;
    for (char& C : Name)
        if (!std::isalnum(static_cast<unsigned char>(C)))
            C = '_';
    return Name;
}

// Creates one test per entry of Cases under the prefix Files, each named by CaseName.
INSTANTIATE_TEST_SUITE_P(Files, BmpCorpus, testing::ValuesIn(Cases), CaseName);

}  // namespace
