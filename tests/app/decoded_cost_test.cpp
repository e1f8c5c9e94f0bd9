// A JPEG picture's decoding is bounded by its file: a picture up to the
// memory any file may take is read, above it one up to a hundred times its
// file, and "Large JPEG" lifts the rule for a trusted file.
#include <gtest/gtest.h>

#include <string>

#include "app/decoded_cost.h"
#include "app/load_picture.h"
#include "pixel/errors.h"
#include "tests/support/corpus.h"
#include "tests/support/file_bytes.h"
#include "tests/support/jpeg_layout.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(DecodedCost, AFloorForEveryFileThenAHundredTimesTheFile)
{
    const struct {
        uint64_t Decoded, File;
        bool Read;
    } Cases[] = {
        {MaxFreeDecodedBytes, 1, true},
        {MaxFreeDecodedBytes + 1, 1, false},
        {MaxFreeDecodedBytes + 1, (MaxFreeDecodedBytes + 1) / 100 + 1, true},
        {300'000'000, 3'000'000, true},
        {300'000'000, 2'999'999, false},
        {2'900'000'000, 980'000, false},
    };
    for (const auto& C : Cases) {
        const TPictureExtent Claimed{20000, 20000, C.Decoded, C.File};
        TScaleOptions Options;
        if (C.Read) {
            EXPECT_NO_THROW(CheckDecodedCost(Claimed, Options)) << C.Decoded << " from " << C.File;
        } else {
            EXPECT_THROW(CheckDecodedCost(Claimed, Options), EPictureTooLarge) << C.Decoded << " from " << C.File;
        }
        Options.LargeJpeg = true;
        EXPECT_NO_THROW(CheckDecodedCost(Claimed, Options));
    }
}

// A gray picture of 6000 x 6000 in the least data it can be coded in: 144 MB
// to decode from 70 KB. Refused, with the words of why and what allows it,
// before it is decoded, also when it would be decoded at a reduced scale;
// read with "Large JPEG".
TEST(DecodedCost, AGrayPictureTooLargeForItsFileIsRefusedUnlessTrusted)
{
    TTempFolder Folder;
    std::vector<uint8_t> Bytes = ReadBytes(Corpus("jpeg/gray_dune_96x60.jpg"));
    const TJpegLayout Layout = FindJpegLayout(Bytes);
    SetJpegSize(Bytes, Layout, 6000, 6000);
    Bytes.resize(Layout.HeaderEnd + 750 * 750 / 8 + 1);
    const std::string File = Folder / "huge.jpg";
    WriteBytes(File, Bytes);

    TScaleOptions Options;
    for (const bool FastLoad : {false, true}) {
        Options.FastLoad = FastLoad;
        try {
            LoadPicture(File, Options);
            ADD_FAILURE() << "read";
        } catch (const EPictureTooLarge& E) {
            EXPECT_STREQ(E.what(), "The picture claims 6000x6000 pixels, which would take 144 MB of memory to decode "
                                   "from a file of 71 KB: far more than any photograph, so it is refused as a file "
                                   "made to exhaust memory. If you trust the file, allow it with \"Large JPEG\" "
                                   "(kelvane-batch --large-jpeg).");
        }
    }
    Options.FastLoad = false;
    Options.LargeJpeg = true;
    const TLoadedPicture Loaded = LoadPicture(File, Options);
    EXPECT_EQ(Loaded.Width(), 6000);
    EXPECT_EQ(Loaded.Height(), 6000);
}

}  // namespace
