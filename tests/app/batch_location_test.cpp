// kelvane-batch --strip-location: a photo's metadata reaches its JPEG result
// as with --keep-metadata, but without where it was taken: exiftool
// (Debian's libimage-exiftool-perl) reads no GPS tag, no XMP location field
// and no IPTC location dataset from the result, and every other tag of the
// source as it was. Without the option the place stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "tests/app/batch_program.h"
#include "tests/support/camera_exif.h"
#include "tests/support/exiftool.h"
#include "tests/support/file_bytes.h"
#include "tests/support/photo_markers.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A 64 x 32 photo from a camera, which tells where it was taken in its EXIF
// GPS directory, in its XMP packet and in its IPTC data.
TPictureMetadata Photo()
{
    TPictureMetadata M;
    M.Exif = MakeCameraExif({}).Block;
    M.Xmp = XmpPacket(" exif:GPSLatitude=\"48,51.3N\" exif:GPSLongitude=\"2,21.1E\" photoshop:City=\"Paris\""
                      " photoshop:Country=\"France\" Iptc4xmpCore:Location=\"Jardin des Plantes\"",
                      "\n   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Ladybird</rdf:li></rdf:Alt></dc:title>");
    M.Photoshop = {IptcResources({{80, "A. Photographer"}, {90, "Paris"}, {92, "Jardin des Plantes"},
                                  {95, "Ile-de-France"}, {100, "FRA"}, {101, "France"}, {25, "ladybird"}})};
    // The MD5 of the IPTC data, as Photoshop keeps it.
    M.Photoshop[0].insert(M.Photoshop[0].end(), {'8', 'B', 'I', 'M', 0x04, 0x25, 0, 0, 0, 0, 0, 16});
    M.Photoshop[0].insert(M.Photoshop[0].end(), 16, 0xA5);
    M.Comments = {BytesOf("Taken at dawn")};
    return M;
}

// The tags exiftool reads from File of the groups a photo's metadata lies
// in, but for the written picture's sizes and the thumbnail, which the
// result never carries.
TExiftoolTags MetadataTags(const fs::path& File)
{
    TExiftoolTags Tags = ExiftoolTags(File);
    std::erase_if(Tags, [](const auto& Entry) {
        const std::string& Name = Entry.first;
        const std::string Group = Name.substr(0, Name.find(':'));
        return Group.starts_with("File") || Group == "System" || Group == "Composite" || Group == "JFIF" ||
               Group == "IFD1" || Name.find("ImageWidth") != std::string::npos ||
               Name.find("ImageHeight") != std::string::npos;
    });
    return Tags;
}

bool TellsThePlace(const std::string& Tag)
{
    for (const char* Word : {"GPS", "City", "Country", "Province", "Sub-location", "Location"})
        if (Tag.find(Word) != std::string::npos)
            return true;
    return false;
}

TEST(BatchLocation, StripLocationKeepsEverythingButThePlace)
{
    TTempFolder Root;
    const fs::path In = Root.Path() / "in";
    fs::create_directories(In);
    WriteBytes(In / "photo.jpg", EncodeJpeg(Tiny(64, 32), 95, Photo()));
    const std::map<std::string, std::string> Source = MetadataTags(In / "photo.jpg");
    std::map<std::string, std::string> Placeless;
    for (const auto& [Tag, Value] : Source)
        if (!TellsThePlace(Tag))
            Placeless[Tag] = Value;
    // The fixture tells the place in each of its parts, and names the camera.
    for (const char* Tag : {"GPS:GPSLatitude", "XMP-exif:GPSLatitude", "XMP-photoshop:City", "XMP-iptcCore:Location",
                            "IPTC:City", "IPTC:Sub-location", "IPTC:Province-State", "IPTC:Country-PrimaryLocationCode",
                            "IPTC:Country-PrimaryLocationName"})
        ASSERT_EQ(Source.count(Tag), 1u) << Tag;
    for (const char* Tag : {"IFD0:Make", "IFD0:Model", "ExifIFD:ExposureTime", "XMP-dc:Title", "IPTC:By-line",
                            "IPTC:Keywords"})
        ASSERT_EQ(Source.count(Tag), 1u) << Tag;

    const TRun Run = RunBatchProgram("--strip-location --width 32 --height 32 " + Quoted(In), Root.Path());
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_EQ(Run.Err, "");
    const fs::path Result = In / "jpg" / "photo.jpg";
    EXPECT_EQ(ExiftoolTags(Result, "-GPS:all"), TExiftoolTags{});
    std::map<std::string, std::string> Got = MetadataTags(Result);
    // The digest of the IPTC data, which would no longer match, goes; with it
    // goes exiftool's warning that it does not match (the fixture's is not
    // even the MD5 of the data as it was).
    ASSERT_EQ(Placeless.erase("Photoshop:IPTCDigest"), 1u);
    ASSERT_EQ(Placeless.erase("ExifTool:Warning"), 1u);
    EXPECT_EQ(Got, Placeless);
    EXPECT_EQ(ReadJpegMetadata(ReadBytes(Result)).Comments, Photo().Comments);

    // --keep-metadata keeps the place.
    ASSERT_EQ(RunBatchProgram("--keep-metadata --width 32 --height 32 " + Quoted(In), Root.Path()).Status, 0);
    const std::map<std::string, std::string> Kept = MetadataTags(Result);
    for (const char* Tag : {"GPS:GPSLatitude", "XMP-exif:GPSLatitude", "XMP-photoshop:City", "IPTC:City"})
        EXPECT_EQ(Kept.count(Tag), 1u) << Tag;
}

}  // namespace
