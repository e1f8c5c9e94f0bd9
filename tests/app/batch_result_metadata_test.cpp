// kelvane-batch's metadata choices for PNG and WebP results, as exiftool
// (Debian's libimage-exiftool-perl) reads the results: --keep-metadata keeps
// a camera's maker notes tag for tag, the EXIF block true to the written
// picture, the profile and the XMP packet (and, in a PNG, the comment and
// the density); IPTC data has no place there; --keep-profile keeps the
// profile alone, --strip-location no GPS and no XMP location, --to-srgb no
// profile.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "pictures/jpeg/jpeg_codec.h"
#include "tests/app/batch_program.h"
#include "tests/support/camera_exif.h"
#include "tests/support/corpus.h"
#include "tests/support/exif_blocks.h"
#include "tests/support/exiftool.h"
#include "tests/support/file_bytes.h"
#include "tests/support/icc_profiles.h"
#include "tests/support/photo_markers.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Of Tags, those of groups starting with Prefix.
std::map<std::string, std::string> Group(const std::map<std::string, std::string>& Tags, const std::string& Prefix)
{
    std::map<std::string, std::string> Of;
    for (const auto& [Tag, Value] : Tags)
        if (Tag.starts_with(Prefix))
            Of[Tag] = Value;
    return Of;
}

// Whether any tag of Tags has Word in its name.
bool Names(const std::map<std::string, std::string>& Tags, const std::string& Word)
{
    for (const auto& Tag : Tags)
        if (Tag.first.find(Word) != std::string::npos)
            return true;
    return false;
}

// A 64 x 32 photo from a camera of Orientation 6 with a GPS position and a
// thumbnail in its EXIF block, an Adobe RGB profile, an XMP packet that
// tells its place and size, IPTC data, a comment and a density.
TPictureMetadata Photo()
{
    TPictureMetadata M;
    M.Exif = MakeCameraExif({}).Block;
    M.Icc = AdobeRgbProfile();
    M.Density = TJfifDensity{1, 300, 300};
    M.Xmp = XmpPacket(" tiff:Orientation=\"6\" tiff:ImageWidth=\"64\" tiff:ImageLength=\"32\""
                      " exif:GPSLatitude=\"48,51.3N\" photoshop:City=\"Paris\"",
                      "\n   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Ladybird</rdf:li></rdf:Alt></dc:title>");
    M.Photoshop = {IptcResources({{80, "A. Photographer"}, {25, "ladybird"}})};
    M.Comments = {BytesOf("Taken at dawn")};
    return M;
}

struct TResultKind {
    const char* Format;     // kelvane-batch's word and the extension
    bool HoldsTextAndDensity;  // a comment and the density (PNG)
};
constexpr TResultKind Kinds[] = {{"png", true}, {"webp", false}};

class BatchResultMetadata : public testing::Test {
protected:
    BatchResultMetadata() { fs::create_directories(In()); }
    fs::path In() const { return Root.Path() / "in"; }
    fs::path Result(const TResultKind& Kind, const char* Stem) const
    {
        return In() / Kind.Format / (std::string(Stem) + "." + Kind.Format);
    }
    TRun Run(const std::string& Options, const TResultKind& Kind) const
    {
        return RunBatchProgram(Options + " --format " + Kind.Format + " --width 32 --height 32 --no-center " +
                                   Quoted(In()),
                               Root.Path());
    }
    TTempFolder Root;
};

// A real camera's maker note, 92 Canon tags whose offsets count from the
// TIFF header, reaches both results tag for tag, with the EXIF sizes those
// of the written picture and nothing for exiftool to warn of.
TEST_F(BatchResultMetadata, CameraMakerNotesSurviveTagForTag)
{
    fs::copy_file(Corpus("jpeg/camera/Canon.jpg"), In() / "canon.jpg");
    const std::map<std::string, std::string> Source = ExiftoolTags(In() / "canon.jpg");
    ASSERT_EQ(Group(Source, "Canon:").size(), 98u);  // unknown tags included
    for (const TResultKind& Kind : Kinds) {
        SCOPED_TRACE(Kind.Format);
        const TRun R = RunBatchProgram(std::string("--keep-metadata --width 4 --height 4 --format ") + Kind.Format +
                                           " " + Quoted(In()),
                                       Root.Path());
        ASSERT_EQ(R.Status, 0) << R.Err;
        EXPECT_EQ(R.Err, "");
        const std::map<std::string, std::string> Got = ExiftoolTags(Result(Kind, "canon"));
        EXPECT_EQ(Group(Got, "Canon:"), Group(Source, "Canon:"));
        EXPECT_EQ(Group(Got, "IFD0:"), Group(Source, "IFD0:"));
        EXPECT_EQ(Got.at("ExifIFD:ExifImageWidth"), "4");
        EXPECT_EQ(Got.at("ExifIFD:ExifImageHeight"), "4");
        EXPECT_EQ(Group(Got, "ExifTool:Warning"), (std::map<std::string, std::string>{}));
    }
}

// --keep-metadata, and --strip-location, which is it without the place.
TEST_F(BatchResultMetadata, KeepMetadataKeepsWhatTheFormatHolds)
{
    WriteBytes(In() / "photo.jpg", EncodeJpeg(Tiny(64, 32), 95, Photo()));
    const std::map<std::string, std::string> Source = ExiftoolTags(In() / "photo.jpg");
    for (const TResultKind& Kind : Kinds) {
        SCOPED_TRACE(Kind.Format);
        const TRun R = Run("--keep-metadata", Kind);
        ASSERT_EQ(R.Status, 0) << R.Err;
        EXPECT_EQ(R.Err, "");
        const std::map<std::string, std::string> Got = ExiftoolTags(Result(Kind, "photo"));
        // The camera's tags as they were, but for the sizes, those of the
        // written picture (the stored 64 x 32 scaled to 32 x 16), and the
        // thumbnail, which is dropped.
        std::map<std::string, std::string> Want = Group(Source, "IFD0:");
        Want["IFD0:ImageWidth"] = "32";
        Want["IFD0:ImageHeight"] = "16";
        EXPECT_EQ(Group(Got, "IFD0:"), Want);
        EXPECT_EQ(Got.at("IFD0:Orientation"), "6");
        EXPECT_EQ(Got.at("ExifIFD:ExifImageWidth"), "32");
        EXPECT_EQ(Got.at("ExifIFD:ExifImageHeight"), "16");
        EXPECT_EQ(Group(Got, "GPS:"), Group(Source, "GPS:"));
        EXPECT_EQ(Group(Got, "IFD1:"), (std::map<std::string, std::string>{}));
        EXPECT_EQ(Group(Got, "ICC-header:"), Group(Source, "ICC-header:"));
        EXPECT_EQ(Got.at("XMP-dc:Title"), "Ladybird");
        EXPECT_EQ(Got.at("XMP-photoshop:City"), "Paris");
        EXPECT_EQ(Got.at("XMP-tiff:ImageWidth"), "32");
        EXPECT_EQ(Got.at("XMP-tiff:ImageHeight"), "16");
        EXPECT_EQ(Group(Got, "IPTC:"), (std::map<std::string, std::string>{}));
        EXPECT_EQ(Got.count("PNG:Comment"), size_t(Kind.HoldsTextAndDensity));
        EXPECT_EQ(Got.count("PNG-pHYs:PixelsPerUnitX"), size_t(Kind.HoldsTextAndDensity));
        if (Kind.HoldsTextAndDensity) {
            EXPECT_EQ(Got.at("PNG:Comment"), "Taken at dawn");
            EXPECT_EQ(Got.at("PNG-pHYs:PixelsPerUnitX"), "11811");
        }
        EXPECT_EQ(Group(Got, "ExifTool:Warning"), (std::map<std::string, std::string>{}));

        ASSERT_EQ(Run("--strip-location", Kind).Status, 0);
        const std::map<std::string, std::string> Placeless = ExiftoolTags(Result(Kind, "photo"));
        EXPECT_FALSE(Names(Placeless, "GPS"));
        EXPECT_EQ(Placeless.count("XMP-photoshop:City"), 0u);
        EXPECT_EQ(Placeless.at("XMP-dc:Title"), "Ladybird");
        EXPECT_EQ(Group(Placeless, "IFD0:"), Want);
        EXPECT_EQ(Group(Placeless, "ICC-header:"), Group(Source, "ICC-header:"));
    }
}

// --keep-profile keeps the profile alone; --to-srgb drops it whatever else
// is kept; without an option nothing is kept.
TEST_F(BatchResultMetadata, ProfileChoices)
{
    WriteBytes(In() / "photo.jpg", EncodeJpeg(Tiny(64, 32), 95, Photo()));
    for (const TResultKind& Kind : Kinds) {
        SCOPED_TRACE(Kind.Format);
        ASSERT_EQ(Run("--keep-profile", Kind).Status, 0);
        const std::map<std::string, std::string> Profile = ExiftoolTags(Result(Kind, "photo"));
        EXPECT_TRUE(Names(Profile, "ICC-header:"));
        for (const char* Prefix : {"IFD0:", "ExifIFD:", "GPS:", "XMP-", "PNG:Comment", "PNG-pHYs:"})
            EXPECT_TRUE(Group(Profile, Prefix).empty()) << Prefix;

        ASSERT_EQ(Run("--keep-metadata --to-srgb", Kind).Status, 0);
        const std::map<std::string, std::string> Converted = ExiftoolTags(Result(Kind, "photo"));
        EXPECT_FALSE(Names(Converted, "ICC"));
        EXPECT_EQ(Converted.at("IFD0:Orientation"), "6");
        EXPECT_EQ(Converted.at("XMP-dc:Title"), "Ladybird");

        ASSERT_EQ(Run("", Kind).Status, 0);
        const std::map<std::string, std::string> Plain = ExiftoolTags(Result(Kind, "photo"));
        for (const char* Prefix : {"ICC", "IFD0:", "ExifIFD:", "XMP-", "PNG:Comment", "PNG-pHYs:"})
            EXPECT_TRUE(Group(Plain, Prefix).empty()) << Prefix;
    }
}

// The packet's extension would have to be merged into the packet: it is left
// out with a warning naming the file, the packet kept.
TEST_F(BatchResultMetadata, ExtendedXmpIsLeftOutWithAWarning)
{
    fs::copy_file(Corpus("jpeg/xmp_iptc_ladybird_99x75.jpg"), In() / "long.jpg");
    for (const auto& [Kind, Name] : {std::pair{Kinds[0], "PNG"}, std::pair{Kinds[1], "WebP"}}) {
        const TRun R = Run("--keep-metadata", Kind);
        ASSERT_EQ(R.Status, 0) << R.Err;
        const std::string Warning = "long.jpg: extended XMP data has no place in a " + std::string(Name) +
                                    " file; not copied";
        EXPECT_NE(R.Err.find(Warning), std::string::npos) << R.Err;
        const std::map<std::string, std::string> Got = ExiftoolTags(Result(Kind, "long"));
        EXPECT_EQ(Got.at("XMP-dc:Title"), "Ladybird");
        EXPECT_EQ(Got.count("XMP-dc:Description"), 0u);
    }
}

}  // namespace
