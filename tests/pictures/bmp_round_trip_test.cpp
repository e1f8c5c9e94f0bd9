// A bitmap written as BMP and read back keeps its format and pixels; files in
// the layout the writer itself uses come back byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/bmp/bmp_codec.h"
#include "pictures/stream.h"
#include "tests/support/corpus.h"
#include "tests/support/file_bytes.h"
#include "tests/support/same_bitmap.h"

namespace {

// Reads a whole file from the corpus's bmp folder, so each case names its file relative to that
// folder.
std::vector<uint8_t> FileBytes(const std::string& Name)
{
    return ReadBytes(Corpus("bmp/" + Name));
}

// Bytes is taken by value and moved into the stream. Callers that pass a named const vector, as at
// 43, keep their own copy to compare with at 50.
TBitmap Read(std::vector<uint8_t> Bytes)
{
    TStream Stream(std::move(Bytes));
    TBitmap Bitmap;
    Bitmap.LoadFromStream(Stream);
    return Bitmap;
}

// One round-trip case: the corpus file, the depth it must load at, and whether the writer's output
// must equal the file byte for byte.
struct TRoundTrip {
    const char* File;
    int BitsPerPixel;
    bool SameBytes;  // the file is in the writer's own layout
};

class BmpRoundTrip : public testing::TestWithParam<TRoundTrip> {};

// Load, check the depth, write, read back and compare pixels. Then writing the re-read bitmap must
// give the same bytes again, so a second pass through the writer changes nothing.
TEST_P(BmpRoundTrip, KeepsFormatAndPixels)
{
    const std::vector<uint8_t> Original = FileBytes(GetParam().File);
    const TBitmap Loaded = Read(Original);
    EXPECT_EQ(Loaded.BitsPerPixel(), GetParam().BitsPerPixel);
    const std::vector<uint8_t> Written = EncodeBmp(Loaded);
    const TBitmap Again = Read(Written);
    ExpectSameBitmap(Loaded, Again);
    EXPECT_EQ(EncodeBmp(Again), Written);
    if (GetParam().SameBytes) {
        EXPECT_EQ(Written, Original);
    }
}

// The cases marked false are top-down, V5, RLE and xbgr files. Their pixels survive, but the
// writer lays them out its own way; pal8rle is expected to load at 24 bits.
INSTANTIATE_TEST_SUITE_P(Formats, BmpRoundTrip,
                         testing::Values(TRoundTrip{"suite/g/pal1.bmp", 1, true},
                                         TRoundTrip{"suite/g/pal4.bmp", 4, true},
                                         TRoundTrip{"suite/g/pal8.bmp", 8, true},
                                         TRoundTrip{"suite/g/pal8nonsquare.bmp", 8, true},
                                         TRoundTrip{"suite/g/pal8os2.bmp", 8, true},
                                         TRoundTrip{"photo/ladybird_99x75_24bit_os2_netpbm.bmp", 24, true},
                                         TRoundTrip{"suite/g/rgb16.bmp", 16, true},
                                         TRoundTrip{"suite/g/rgb16-565.bmp", 16, true},
                                         TRoundTrip{"suite/g/rgb16-565pal.bmp", 16, true},
                                         TRoundTrip{"suite/g/rgb24.bmp", 24, true},
                                         TRoundTrip{"suite/g/rgb24pal.bmp", 24, true},
                                         TRoundTrip{"suite/g/rgb32.bmp", 32, true},
                                         TRoundTrip{"suite/g/rgb32bf.bmp", 32, true},
                                         TRoundTrip{"suite/q/rgb32-xbgr.bmp", 32, false},
                                         TRoundTrip{"suite/g/pal8topdown.bmp", 8, false},
                                         TRoundTrip{"suite/g/pal8v5.bmp", 8, false},
                                         TRoundTrip{"suite/g/pal8rle.bmp", 24, false}),
                         [](const testing::TestParamInfo<TRoundTrip>& Info) {
                             // gtest test names allow only letters, digits and underscores, so
                             // every other character becomes '_'. For example, "suite/g/pal1.bmp"
                             // gives "suite_g_pal1_bmp".
                             std::string Name = Info.param.File;
                             for (char& C : Name)
                                 if (!std::isalnum(static_cast<unsigned char>(C)))
                                     C = '_';
                             return Name;
                         });

TEST(BmpWriter, WritesTheWindowsHeaderFieldsOfTheBitmap)
{
    // 127x32, 8 bits, 252 colours, 2835 x 1417 pixels per metre.
    const std::vector<uint8_t> Bytes = EncodeBmp(Read(FileBytes("suite/g/pal8nonsquare.bmp")));
    // Reads a little-endian 32-bit field at offset At. For example, bytes 7F 00 00 00 give 127.
    auto U32 = [&](size_t At) { return uint32_t(Bytes[At] | Bytes[At + 1] << 8 | Bytes[At + 2] << 16 | Bytes[At + 3] << 24); };
    EXPECT_EQ(Bytes[0], 'B');
    EXPECT_EQ(Bytes[1], 'M');
    EXPECT_EQ(U32(2), Bytes.size());
    // The pixel data starts after the 14-byte file header, the 40-byte info header and 252
    // four-byte palette entries: 14 + 40 + 1008 = 1062.
    EXPECT_EQ(U32(10), 14u + 40u + 252u * 4u);
    EXPECT_EQ(U32(14), 40u);
    EXPECT_EQ(U32(18), 127u);
    EXPECT_EQ(U32(22), 32u);  // positive: bottom row first
    EXPECT_EQ(U32(30), 0u);   // BI_RGB
    // Each row of 127 one-byte pixels is padded to a multiple of 4, giving 128 bytes, and there
    // are 32 rows, so 4096 bytes in all.
    EXPECT_EQ(U32(34), 128u * 32u);
    EXPECT_EQ(U32(38), 2835u);
    EXPECT_EQ(U32(42), 1417u);
    EXPECT_EQ(U32(46), 252u);
}

TEST(BmpWriter, WritesTopDownAndRunLengthPicturesBottomUpAndUncompressed)
{
    const TBitmap TopDown = Read(FileBytes("suite/g/pal8topdown.bmp"));
    const TBitmap BottomUp = Read(FileBytes("suite/g/pal8.bmp"));
    // A top-down file and a bottom-up file of the same picture must load to equal bitmaps.
    ExpectSameBitmap(TopDown, BottomUp);
    const std::vector<uint8_t> Bytes = EncodeBmp(Read(FileBytes("suite/g/pal8rle.bmp")));
    // Only the low byte of each little-endian field is checked; both values fit in it.
    EXPECT_EQ(Bytes[28], 24);  // bits per pixel
    EXPECT_EQ(Bytes[30], 0);   // BI_RGB
}

}  // namespace
