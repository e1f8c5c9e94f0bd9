// kelvane-batch's choices for a photo's colour profile, run as a user runs
// them: --keep-profile carries the profile alone, --keep-metadata the profile
// and the EXIF data, --to-srgb converts the pixels to sRGB before scaling and
// writes no profile; pictures without a profile or already in sRGB, and
// default runs, come out as they always did.
#include <gtest/gtest.h>

#include <filesystem>

#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/picture.h"
#include "tests/app/batch_program.h"
#include "tests/support/corpus.h"
#include "tests/support/exif_blocks.h"
#include "tests/support/file_bytes.h"
#include "tests/support/icc_profiles.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The corpus photo Name written again as JPEG with Metadata.
void WritePhoto(const fs::path& File, const std::string& Name, const TPictureMetadata& Metadata)
{
    TPicture Picture;
    LoadPictureFile(Picture, Corpus("jpeg/" + Name));
    WriteBytes(File, EncodeJpeg(Picture.Bitmap(), 95, Metadata));
}

class BatchProfile : public testing::Test {
protected:
    BatchProfile() { fs::create_directories(In()); }
    fs::path In() const { return Root.Path() / "in"; }
    TRun Run(const std::string& Options) const { return RunBatchProgram(Options + " " + Quoted(In()), Root.Path()); }
    TTempFolder Root;
};

// With the box the picture's size, no filter and no sharpening, scaling
// leaves every pixel: the converted result is Little CMS's conversion of the
// unconverted one, pixel for pixel. Several pictures give the same bytes for
// one job and for two.
TEST_F(BatchProfile, ToSrgbGivesLittleCmsConversionForAnyNumberOfJobs)
{
    const TBytes Adobe = AdobeRgbProfile();
    WritePhoto(In() / "garden.jpg", "c444_garden_96x60.jpg", {{}, Adobe});
    WritePhoto(In() / "flower.jpg", "c422_yellowflower_96x60.jpg", {{}, Adobe});
    WritePhoto(In() / "drops.jpg", "cprog_raindrops_96x60.jpg", {{}, Adobe});
    const std::string Identity = "--width 96 --height 60 --no-filter --sharpness 0 --bmp";
    ASSERT_EQ(Run(Identity).Status, 0);
    const TBytes Unconverted = RgbSamples(In() / "bmp" / "garden.bmp");
    const TRun Converted = Run("--to-srgb " + Identity);
    ASSERT_EQ(Converted.Status, 0) << Converted.Err;
    EXPECT_EQ(Converted.Err, "");
    const TBytes Got = RgbSamples(In() / "bmp" / "garden.bmp");
    EXPECT_EQ(Got, LcmsToSrgb(Adobe, Unconverted));
    EXPECT_NE(Got, Unconverted);

    const char* Names[] = {"garden.jpg", "flower.jpg", "drops.jpg"};
    ASSERT_EQ(Run("--to-srgb --jobs 1 --width 50 --height 50").Status, 0);
    std::vector<TBytes> OneJob;
    for (const char* Name : Names)
        OneJob.push_back(ReadBytes(In() / "jpg" / Name));
    ASSERT_EQ(Run("--to-srgb --jobs 2 --width 50 --height 50").Status, 0);
    for (size_t I = 0; I < OneJob.size(); ++I)
        EXPECT_EQ(ReadBytes(In() / "jpg" / Names[I]), OneJob[I]) << Names[I];
}

// What each choice writes of a photo with EXIF data and an Adobe RGB profile.
TEST_F(BatchProfile, EachChoiceWritesItsMetadata)
{
    const TBytes Adobe = AdobeRgbProfile();
    WritePhoto(In() / "photo.jpg", "c444_garden_96x60.jpg", {MakeExif({}), Adobe});
    struct TCase {
        const char* Options;
        bool Profile, Exif;
    };
    const TCase Cases[] = {
        {"", false, false},
        {"--keep-profile", true, false},
        {"--keep-metadata", true, true},
        {"--keep-profile --keep-metadata", true, true},
        {"--to-srgb", false, false},
        {"--to-srgb --keep-profile", false, false},
        {"--to-srgb --keep-metadata", false, true},
    };
    for (const TCase& C : Cases) {
        const TRun R = Run(std::string(C.Options) + " --width 40 --height 40");
        ASSERT_EQ(R.Status, 0) << C.Options << ": " << R.Err;
        const TPictureMetadata Got = ReadJpegMetadata(ReadBytes(In() / "jpg" / "photo.jpg"));
        EXPECT_EQ(Got.Icc, C.Profile ? Adobe : TBytes{}) << C.Options;
        EXPECT_EQ(!Got.Exif.empty(), C.Exif) << C.Options;
    }
}

// A picture without a profile, and one whose profile is sRGB as another maker
// writes it, come out of --to-srgb and --keep-profile byte for byte as from a
// run without them; so does a picture whose profile is damaged, with a
// warning that names it.
TEST_F(BatchProfile, NothingToConvertOrADamagedProfileLeavesTheResult)
{
    WritePhoto(In() / "plain.jpg", "c420_ladybird_99x75.jpg", {});
    WritePhoto(In() / "srgb.jpg", "c444_garden_96x60.jpg", {{}, OtherSrgbProfile(0.0015)});
    WritePhoto(In() / "odd.jpg", "c422_yellowflower_96x60.jpg", {{}, FakeProfile(3000)});
    const char* Names[] = {"plain.jpg", "srgb.jpg", "odd.jpg"};
    ASSERT_EQ(Run("--width 64 --height 64").Status, 0);
    std::vector<TBytes> Plain;
    for (const char* Name : Names)
        Plain.push_back(ReadBytes(In() / "jpg" / Name));

    const TRun Converted = Run("--to-srgb --width 64 --height 64");
    ASSERT_EQ(Converted.Status, 0) << Converted.Err;
    EXPECT_NE(Converted.Err.find("odd.jpg: damaged colour profile; colours not converted to sRGB"), std::string::npos)
        << Converted.Err;
    EXPECT_EQ(Converted.Err.find("srgb.jpg"), std::string::npos) << Converted.Err;
    for (size_t I = 0; I < Plain.size(); ++I)
        EXPECT_EQ(ReadBytes(In() / "jpg" / Names[I]), Plain[I]) << Names[I];

    ASSERT_EQ(Run("--keep-profile --width 64 --height 64").Status, 0);
    EXPECT_EQ(ReadBytes(In() / "jpg" / "plain.jpg"), Plain[0]);
}

}  // namespace
