// The size a picture file's headers claim, read before it is decoded, is the
// size the file loads as, by the same choice of readers; a file that loading
// refuses from its headers alone is given no size, so that loading raises
// its own error.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/error.h"
#include "pictures/picture.h"
#include "pictures/picture_file.h"
#include "tests/support/corpus.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The size File loads as; nothing when loading raises an error.
std::optional<TPictureExtent> LoadedSize(const std::string& File)
{
    TPicture Picture;
    try {
        LoadPictureFile(Picture, File);
    } catch (const EError&) {
        return std::nullopt;
    }
    return TPictureExtent{Picture.Bitmap().Width(), Picture.Bitmap().Height()};
}

TEST(ClaimedExtent, AgreesWithLoadingOverTheCorpus)
{
    // Whole headers before data that runs out while it is decoded.
    const std::set<std::string> CutInTheirData = {"pcx/p16_netpbm_ladybird_99x75_truncated.pcx",
                                                  "pcx/p8_netpbm_ladybird_99x75_truncated.pcx",
                                                  "webp/anim_lossless_3frames_96x60_truncated.webp",
                                                  "webp/lossless_ladybird_99x75_truncated.webp",
                                                  "webp/lossy_ladybird_99x75_truncated.webp"};
    int Loaded = 0;
    int Refused = 0;
    for (const fs::path& Path : CorpusPictures()) {
        const std::string Name = fs::relative(Path, Corpus("")).string();
        SCOPED_TRACE(Name);
        const std::optional<TPictureExtent> Claimed = TPictureFile(Path).ClaimedExtent();
        const std::optional<TPictureExtent> Size = LoadedSize(Path);
        if (Size) {
            ++Loaded;
            ASSERT_TRUE(Claimed);
            EXPECT_EQ(Claimed->Width, Size->Width);
            EXPECT_EQ(Claimed->Height, Size->Height);
        } else {
            ++Refused;
            EXPECT_EQ(Claimed.has_value(), CutInTheirData.count(Name) == 1);
        }
    }
    EXPECT_GT(Loaded, 120);
    EXPECT_GT(Refused, 20);
}

// A JPEG header that runs over several of the blocks it is read in, its
// segments skipped past the ends of blocks.
TEST(ClaimedExtent, ReadsAJpegHeaderOverManyBlocks)
{
    TTempFolder Folder;
    std::vector<uint8_t> Jpeg = ReadBytes(Corpus("jpeg/c420_ladybird_99x75.jpg"));
    std::vector<uint8_t> Segments;
    for (int Segment = 0; Segment < 5; ++Segment) {
        // APP9 segments of 65535 bytes, the longest a segment may be.
        Segments.insert(Segments.end(), {0xFF, 0xE9, 0xFF, 0xFF});
        Segments.insert(Segments.end(), 65533, uint8_t(Segment));
    }
    Jpeg.insert(Jpeg.begin() + 2, Segments.begin(), Segments.end());
    const std::string File = Folder / "long_header.jpg";
    WriteBytes(File, Jpeg);

    const std::optional<TPictureExtent> Claimed = TPictureFile(File).ClaimedExtent();
    ASSERT_TRUE(Claimed);
    EXPECT_EQ(Claimed->Width, 99);
    EXPECT_EQ(Claimed->Height, 75);
    EXPECT_EQ(Claimed->FileBytes, Jpeg.size());
    // A 99 x 75 colour bitmap whose memory the source buffer takes over.
    EXPECT_EQ(Claimed->DecodedBytes, 99u * 75u * 3u);
}

}  // namespace
