// kelvane-batch's photo options on HEIF and TIFF sources, run as a user runs
// them: a HEIC photo, already upright as its reader turns it, is never turned
// again by its EXIF orientation, and its copied EXIF block says so; its
// Display P3 profile reaches a JPEG result or is converted to sRGB; a TIFF's
// profile, XMP and IPTC data reach a JPEG result. exiftool reads the results.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/picture.h"
#include "pictures/picture_formats.h"
#include "tests/app/batch_program.h"
#include "tests/support/corpus.h"
#include "tests/support/exiftool.h"
#include "tests/support/file_bytes.h"
#include "tests/support/icc_profiles.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const char* const PhoneHeic = "heif/exif6_p3_ladybird_99x75.heic";
const char* const TurnedHeic = "heif/irot90_exif6_ladybird_99x75.heic";
const char* const TaggedTiff = "tiff/icc_xmp_iptc_ladybird_96x60.tif";

TPicture Loaded(const fs::path& File)
{
    TPicture Picture;
    LoadPictureFile(Picture, File.string());
    return Picture;
}

class BatchHeifTiffMetadata : public testing::Test {
protected:
    BatchHeifTiffMetadata() { fs::create_directories(In()); }
    fs::path In() const { return Root.Path() / "in"; }
    void Add(const char* CorpusFile, const std::string& Name) const { fs::copy_file(Corpus(CorpusFile), In() / Name); }
    TRun Run(const std::string& Options) const
    {
        const TRun R = RunBatchProgram(Options + " " + Quoted(In()), Root.Path());
        EXPECT_EQ(R.Status, 0) << Options << ": " << R.Err;
        EXPECT_EQ(R.Err, "") << Options;
        return R;
    }
    std::map<std::string, std::string> Tags(const std::string& Result) const
    {
        return ExiftoolTags(In() / "jpg" / Result);
    }
    TTempFolder Root;
};

// Whether the file's EXIF Orientation 6 is applied on top of the picture's
// own turn or stands alone, --auto-orient turns neither again.
TEST_F(BatchHeifTiffMetadata, AHeifPictureIsNeverTurnedByItsExifOrientation)
{
    Add(PhoneHeic, "phone.heic");
    Add(TurnedHeic, "turned.heic");
    Run("--width 200 --height 200 --no-center --bmp");
    const TBytes Phone = ReadBytes(In() / "bmp" / "phone.bmp");
    const TBytes Turned = ReadBytes(In() / "bmp" / "turned.bmp");
    Run("--auto-orient --width 200 --height 200 --no-center --bmp");
    EXPECT_EQ(ReadBytes(In() / "bmp" / "phone.bmp"), Phone);
    EXPECT_EQ(ReadBytes(In() / "bmp" / "turned.bmp"), Turned);
    TPicture Upright = Loaded(In() / "bmp" / "turned.bmp");
    EXPECT_LT(Upright.Bitmap().Width(), Upright.Bitmap().Height());
}

// The copied EXIF block says Orientation 1 and the result's sizes; the rest
// of it, the XMP packet and the profile come along.
TEST_F(BatchHeifTiffMetadata, AHeicPhotosMetadataReachesItsJpegResultUpright)
{
    Add(PhoneHeic, "phone.heic");
    Add(TurnedHeic, "turned.heic");
    for (const char* Options : {"--keep-metadata", "--auto-orient --keep-metadata"}) {
        Run(std::string(Options) + " --width 50 --height 50 --no-center");
        for (const char* Result : {"phone.jpg", "turned.jpg"}) {
            SCOPED_TRACE(std::string(Options) + ": " + Result);
            std::map<std::string, std::string> T = Tags(Result);
            EXPECT_EQ(T["IFD0:Orientation"], "1");
            EXPECT_EQ(T["IFD0:Make"], "Kelvane");
            EXPECT_EQ(T["ExifIFD:ExifImageWidth"], T["File:ImageWidth"]);
            EXPECT_EQ(T["ExifIFD:ExifImageHeight"], T["File:ImageHeight"]);
            EXPECT_EQ(T.count("ExifTool:Warning"), 0u) << T["ExifTool:Warning"];
        }
        std::map<std::string, std::string> Phone = Tags("phone.jpg");
        EXPECT_EQ(Phone["File:ImageWidth"], "50");
        EXPECT_EQ(Phone["XMP-dc:Title"], "Ladybird");
        EXPECT_EQ(Phone["ICC_Profile:ProfileDescription"], "Display P3");
        std::map<std::string, std::string> Turned = Tags("turned.jpg");
        EXPECT_EQ(Turned["File:ImageHeight"], "50");
        EXPECT_LT(std::stoi(Turned["File:ImageWidth"]), 50);
    }
}

// --keep-profile carries the Display P3 profile alone; --to-srgb converts
// the pixels as Little CMS does and writes no profile.
TEST_F(BatchHeifTiffMetadata, AHeicPhotosProfileIsKeptOrConverted)
{
    Add(PhoneHeic, "phone.heic");
    const TBytes P3 = ReadPictureMetadata(ReadBytes(Corpus(PhoneHeic)), nullptr).Icc;
    ASSERT_FALSE(P3.empty());
    Run("--keep-profile --width 50 --height 50");
    const TPictureMetadata Kept = ReadJpegMetadata(ReadBytes(In() / "jpg" / "phone.jpg"));
    EXPECT_EQ(Kept.Icc, P3);
    EXPECT_TRUE(Kept.Exif.empty());
    EXPECT_TRUE(Kept.Xmp.empty());

    // With the box the picture's size, no filter and no sharpening, scaling
    // leaves every pixel.
    const std::string Identity = "--width 99 --height 75 --no-filter --sharpness 0 --bmp";
    Run(Identity);
    const TBytes Unconverted = RgbSamples(In() / "bmp" / "phone.bmp");
    Run("--to-srgb " + Identity);
    const TBytes Converted = RgbSamples(In() / "bmp" / "phone.bmp");
    EXPECT_EQ(Converted, LcmsToSrgb(P3, Unconverted));
    EXPECT_NE(Converted, Unconverted);
    Run("--to-srgb --keep-metadata --width 50 --height 50");
    EXPECT_TRUE(ReadJpegMetadata(ReadBytes(In() / "jpg" / "phone.jpg")).Icc.empty());
}

// exiftool reads the TIFF's profile, XMP and IPTC values from the JPEG
// result, IPTC data of the IPTC-NAA tag too; --keep-profile carries the
// profile alone.
TEST_F(BatchHeifTiffMetadata, ATiffsProfileXmpAndIptcReachItsJpegResult)
{
    Add(TaggedTiff, "scan.tif");
    Add("tiff/iptc_naa_ladybird_96x60.tif", "naa.tif");
    Run("--keep-metadata --width 50 --height 50");
    std::map<std::string, std::string> T = Tags("scan.jpg");
    EXPECT_EQ(T["ICC_Profile:ProfileDescription"], "Wide RGB (Adobe RGB primaries)");
    EXPECT_EQ(T["XMP-dc:Title"], "Ladybird");
    EXPECT_EQ(T["XMP-dc:Creator"], "A. Photographer");
    EXPECT_EQ(T["IPTC:By-line"], "A. Photographer");
    EXPECT_EQ(T["IPTC:City"], "Paris");
    EXPECT_EQ(T["IPTC:Keywords"], "ladybird, leaf");
    EXPECT_EQ(T.count("ExifTool:Warning"), 0u) << T["ExifTool:Warning"];
    // IPTC data where ExifTool writes it in a TIFF, its IPTC-NAA tag.
    std::map<std::string, std::string> Naa = Tags("naa.jpg");
    EXPECT_EQ(Naa["IPTC:By-line"], "A. Photographer");
    EXPECT_EQ(Naa["IPTC:City"], "Paris");
    EXPECT_EQ(Naa["IPTC:Keywords"], "ladybird, leaf");
    EXPECT_EQ(Naa.count("ExifTool:Warning"), 0u) << Naa["ExifTool:Warning"];
    Run("--keep-profile --width 50 --height 50");
    const TPictureMetadata Kept = ReadJpegMetadata(ReadBytes(In() / "jpg" / "scan.jpg"));
    EXPECT_EQ(Kept.Icc, ReadPictureMetadata(ReadBytes(Corpus(TaggedTiff)), nullptr).Icc);
    EXPECT_TRUE(Kept.Xmp.empty());
    EXPECT_TRUE(Kept.Photoshop.empty());
}

}  // namespace
