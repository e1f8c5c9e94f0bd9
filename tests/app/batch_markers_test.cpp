// kelvane-batch --keep-metadata with a photo's metadata beside EXIF and the
// profile: its XMP packet (made true to the result) and the packet's
// extension, its IPTC data, its comments and its JFIF density reach a JPEG
// result, as the program reads them back and as exiftool (Debian's
// libimage-exiftool-perl) reads them; damaged parts are left out with a
// warning that names the file, and the picture and the rest are written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/jpeg/xmp_extension.h"
#include "pictures/picture.h"
#include "pictures/xmp/xmp_packet.h"
#include "tests/app/batch_program.h"
#include "tests/app/exiftool_tags.h"
#include "tests/support/corpus.h"
#include "tests/support/exif_blocks.h"
#include "tests/support/file_bytes.h"
#include "tests/support/photo_markers.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string Guid = "E2F4B3B1F2A8C4D6E8F0A1B2C3D4E5F6";

// An extension of some 150 kB: a description too long for the packet.
std::string LongDescription()
{
    std::string Text;
    for (int I = 0; Text.size() < 150000; ++I)
        Text += "line " + std::to_string(I) + " of the story. ";
    return Text;
}

std::string ExtensionPacket()
{
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:description><rdf:Alt>"
           "<rdf:li xml:lang=\"x-default\">" +
           LongDescription() + "</rdf:li></rdf:Alt></dc:description></rdf:Description></rdf:RDF></x:xmpmeta>";
}

// A 64 x 32 photo of Orientation 6 whose packet tells of its orientation
// and size in both forms.
TPictureMetadata Photo()
{
    TPictureMetadata M;
    M.Exif = MakeExif({});
    M.Density = TJfifDensity{1, 300, 300};
    M.Xmp = XmpPacket(" tiff:Orientation=\"6\" tiff:ImageWidth=\"64\" tiff:ImageLength=\"32\" xmpNote:HasExtendedXMP=\"" +
                          Guid + "\"",
                      "\n   <exif:PixelXDimension>64</exif:PixelXDimension>"
                      "\n   <exif:PixelYDimension>32</exif:PixelYDimension>"
                      "\n   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Ladybird</rdf:li></rdf:Alt></dc:title>");
    M.ExtendedXmp = ExtensionPacket();
    M.ExtendedXmpGuid = Guid;
    M.Photoshop = {IptcResources({{80, "A. Photographer"}, {25, "ladybird"}, {25, "leaf"}})};
    M.Comments = {BytesOf("Taken at dawn"), BytesOf("second comment")};
    return M;
}

class BatchMarkers : public testing::Test {
protected:
    BatchMarkers() { fs::create_directories(In()); }
    fs::path In() const { return Root.Path() / "in"; }
    TTempFolder Root;
};

TEST_F(BatchMarkers, KeepMetadataCarriesXmpIptcCommentsAndDensity)
{
    const TPictureMetadata Source = Photo();
    WriteBytes(In() / "photo.jpg", EncodeJpeg(Tiny(64, 32), 95, Source));
    struct TCase {
        const char* Options;
        int Orientation, Width, Height;
    };
    const TCase Cases[] = {
        {"--keep-metadata", 6, 32, 16},
        {"--keep-metadata --auto-orient", 1, 16, 32},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Options);
        const TRun Run = RunBatchProgram(std::string(C.Options) + " --width 32 --height 32 --no-center " + Quoted(In()),
                                         Root.Path());
        ASSERT_EQ(Run.Status, 0) << Run.Err;
        EXPECT_EQ(Run.Err, "");
        const TPictureMetadata Got = ReadJpegMetadata(ReadBytes(In() / "jpg" / "photo.jpg"));
        EXPECT_EQ(Got.Density, Source.Density);
        const std::string W = std::to_string(C.Width), H = std::to_string(C.Height);
        EXPECT_EQ(Got.Xmp, XmpPacket(" tiff:Orientation=\"" + std::to_string(C.Orientation) + "\" tiff:ImageWidth=\"" + W +
                                         "\" tiff:ImageLength=\"" + H + "\" xmpNote:HasExtendedXMP=\"" + Guid + "\"",
                                     "\n   <exif:PixelXDimension>" + W + "</exif:PixelXDimension>"
                                     "\n   <exif:PixelYDimension>" + H + "</exif:PixelYDimension>"
                                     "\n   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Ladybird</rdf:li>"
                                     "</rdf:Alt></dc:title>",
                                     2000));  // the sizes take as many digits as the source's
        EXPECT_EQ(Got.ExtendedXmp, Source.ExtendedXmp);
        EXPECT_EQ(Got.ExtendedXmpGuid, Guid);
        EXPECT_EQ(Got.Photoshop, Source.Photoshop);
        EXPECT_EQ(Got.Comments, Source.Comments);
        EXPECT_EQ(Got.LeftOut, std::vector<std::string>{});
    }
    // Without the option the result carries none of it.
    ASSERT_EQ(RunBatchProgram("--width 32 --height 32 --no-center " + Quoted(In()), Root.Path()).Status, 0);
    const TPictureMetadata Plain = ReadJpegMetadata(ReadBytes(In() / "jpg" / "photo.jpg"));
    EXPECT_EQ(Plain.Density, TJfifDensity{});
    EXPECT_EQ(Plain.Xmp, "");
    EXPECT_EQ(Plain.ExtendedXmp, "");
    EXPECT_TRUE(Plain.Photoshop.empty());
    EXPECT_TRUE(Plain.Comments.empty());
}

// A damaged packet and damaged IPTC data are left out with a warning each;
// an extension with a piece missing is left out while the packet is kept.
TEST_F(BatchMarkers, DamagedPartsAreWarningsAndTheRestIsKept)
{
    TPictureMetadata Bad = Photo();
    Bad.Xmp.insert(Bad.Xmp.find("</rdf:Description>"), "<dc:rights>");
    Bad.Photoshop[0].resize(Bad.Photoshop[0].size() - 3);
    WriteBytes(In() / "bad.jpg", EncodeJpeg(Tiny(64, 32), 95, Bad));
    // The second of the extension's three pieces taken out.
    TBytes Cut = EncodeJpeg(Tiny(64, 32), 95, Photo());
    int Piece = 0;
    for (const TJpegSegment& S : JpegSegments(Cut))
        if (S.Code == 0xE1 &&
            std::string(Cut.begin() + long(S.Start + 4), Cut.begin() + long(S.Start + 39)) == XmpExtensionHeader &&
            ++Piece == 2) {
            Cut.erase(Cut.begin() + long(S.Start), Cut.begin() + long(S.Start + S.Length));
            break;
        }
    ASSERT_EQ(Piece, 2);
    WriteBytes(In() / "cut.jpg", Cut);

    const TRun Run = RunBatchProgram("--keep-metadata --width 32 --height 32 --no-center " + Quoted(In()), Root.Path());
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    for (const char* Warning : {"bad.jpg: damaged XMP data; not copied", "bad.jpg: damaged IPTC data; not copied",
                                "cut.jpg: damaged extended XMP data; not copied"})
        EXPECT_NE(Run.Err.find(Warning), std::string::npos) << Warning << " in " << Run.Err;

    const TPictureMetadata FromBad = ReadJpegMetadata(ReadBytes(In() / "jpg" / "bad.jpg"));
    EXPECT_EQ(FromBad.Xmp, "");
    EXPECT_EQ(FromBad.ExtendedXmp, "");
    EXPECT_TRUE(FromBad.Photoshop.empty());
    EXPECT_EQ(FromBad.Comments, Bad.Comments);
    EXPECT_EQ(FromBad.Density, Bad.Density);
    EXPECT_FALSE(FromBad.Exif.empty());
    const TPictureMetadata FromCut = ReadJpegMetadata(ReadBytes(In() / "jpg" / "cut.jpg"));
    EXPECT_EQ(FromCut.Xmp, XmpForOutput(Photo().Xmp, 32, 16, 6));
    EXPECT_EQ(FromCut.ExtendedXmp, "");
    EXPECT_EQ(FromCut.Photoshop, Photo().Photoshop);
    TPicture Picture;
    LoadPictureFile(Picture, (In() / "jpg" / "bad.jpg").string());
    EXPECT_EQ(Picture.Bitmap().Width(), 32);
}

// A photo given its metadata by exiftool: exiftool reads every XMP, IPTC,
// JFIF and comment value of it from the result, but the XMP sizes, which are
// the result's; and it finds nothing to warn of.
TEST_F(BatchMarkers, ExiftoolReadsThePhotosMetadataFromTheResult)
{
    fs::copy_file(Corpus("jpeg/xmp_iptc_ladybird_99x75.jpg"), In() / "photo.jpg");
    const TRun Run = RunBatchProgram("--keep-metadata --width 50 --height 50 --no-center " + Quoted(In()), Root.Path());
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_EQ(Run.Err, "");
    const auto Kept = [](const std::map<std::string, std::string>& Tags) {
        std::map<std::string, std::string> K;
        for (const auto& [Tag, Value] : Tags)
            if (Tag.starts_with("XMP-") || Tag.starts_with("IPTC:") || Tag.starts_with("JFIF:") ||
                Tag == "File:Comment" || Tag == "ExifTool:Warning")
                K[Tag] = Value;
        return K;
    };
    std::map<std::string, std::string> Want = Kept(ExiftoolTags(In() / "photo.jpg", Root.Path()));
    ASSERT_EQ(Want["XMP-dc:Description"].size(), 79889u);
    ASSERT_EQ(Want["XMP-tiff:ImageWidth"], "99");
    Want["XMP-tiff:ImageWidth"] = Want["XMP-exif:ExifImageWidth"] = "50";
    Want["XMP-tiff:ImageHeight"] = Want["XMP-exif:ExifImageHeight"] = "38";
    EXPECT_EQ(Kept(ExiftoolTags(In() / "jpg" / "photo.jpg", Root.Path())), Want);
}

}  // namespace
