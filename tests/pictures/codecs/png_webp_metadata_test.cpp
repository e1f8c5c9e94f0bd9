// PNG and WebP metadata: what the readers give of the corpus' photos made by
// exiftool, ImageMagick, cwebp and webpmux, and what they leave out, with a
// line that says so, of damaged, truncated and oversized chunks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures/jpeg/exif_metadata.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/picture_formats.h"
#include "pictures/png/png_metadata.h"
#include "pictures/webp/webp_metadata.h"
#include "tests/support/corpus.h"
#include "tests/support/file_bytes.h"
#include "tests/support/png_files.h"

namespace {

using TBytes = std::vector<uint8_t>;

const std::string ExifHeader("Exif\0\0", 6);

bool Contains(const std::string& Text, const std::string& Part)
{
    return Text.find(Part) != std::string::npos;
}

// Whether Exif holds Text among its bytes (a maker's name, say).
bool Holds(const TBytes& Exif, const std::string& Text)
{
    return Contains(std::string(Exif.begin(), Exif.end()), Text);
}

// Each fixture read through the format list, as loading reads it.
TEST(PngWebpMetadata, FixturesGiveWhatTheirToolsWrote)
{
    struct TCase {
        const char* File;
        int Orientation;
        bool Canon;  // the Canon camera's EXIF block with its maker notes
        size_t IccBytes;
        const char* XmpTitle;
        std::vector<std::string> Comments;
        std::optional<TJfifDensity> Density;
    };
    const TCase Cases[] = {
        {"png/exif_canon_orient6_ladybird_99x75.png", 6, true, 0, "Ladybird", {"Taken at dawn"}, TJfifDensity{2, 30, 30}},
        {"png/exif_after_image_data_ladybird_99x75.png", 6, true, 0, nullptr, {}, std::nullopt},
        {"png/icc_adobe_ladybird_99x75.png", 1, false, 568, nullptr, {}, std::nullopt},
        {"png/rgb8_netpbm_ladybird_99x75.png", 1, false, 0, nullptr, {}, std::nullopt},
        {"webp/exif_canon_orient6_ladybird_99x75.webp", 6, true, 0, "Ladybird", {}, std::nullopt},
        {"webp/exif_header_orient6_ladybird_99x75.webp", 6, true, 0, nullptr, {}, std::nullopt},
        {"webp/icc_adobe_ladybird_99x75.webp", 1, false, 568, nullptr, {}, std::nullopt},
        {"webp/lossy_ladybird_99x75.webp", 1, false, 0, nullptr, {}, std::nullopt},
    };
    // Every tool wrote the same block, which ends where it ended in the JPEG
    // file exiftool made it for.
    TBytes CanonExif;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.File);
        std::vector<std::string> Warnings;
        const TPictureMetadata M = ReadPictureMetadata(ReadBytes(Corpus(C.File)), &Warnings);
        EXPECT_EQ(M.LeftOut, std::vector<std::string>{});
        EXPECT_EQ(Warnings, std::vector<std::string>{});
        std::string Warning;
        EXPECT_EQ(ExifOrientation(M.Exif, &Warning), C.Orientation);
        EXPECT_EQ(Warning, "");
        EXPECT_EQ(Holds(M.Exif, "Canon"), C.Canon);
        if (!M.Exif.empty()) {
            EXPECT_EQ(std::string(M.Exif.begin(), M.Exif.begin() + 8), ExifHeader + "II");
            if (CanonExif.empty())
                CanonExif = M.Exif;
            EXPECT_EQ(M.Exif, CanonExif);
        }
        EXPECT_EQ(M.Icc.size(), C.IccBytes);
        if (!M.Icc.empty()) {
            EXPECT_EQ(std::string(M.Icc.begin() + 36, M.Icc.begin() + 40), "acsp");
        }
        EXPECT_EQ(Contains(M.Xmp, "<rdf:li xml:lang='x-default'>Ladybird"), C.XmpTitle != nullptr) << M.Xmp;
        std::vector<std::string> Comments;
        for (const TBytes& Comment : M.Comments)
            Comments.emplace_back(Comment.begin(), Comment.end());
        EXPECT_EQ(Comments, C.Comments);
        EXPECT_EQ(M.Density, C.Density);
    }
    EXPECT_EQ(CanonExif.size(), ExifHeader.size() + 2102);
}

// A gray 2 x 2 PNG file with Chunks before its image data.
TBytes PngWith(const std::vector<TPngChunk>& Chunks)
{
    return MakePng(2, 2, 8, 0, Chunks, {0, 0, 0, 0, 0, 0});
}

TBytes Bytes(const std::string& Text)
{
    return TBytes(Text.begin(), Text.end());
}

// Damaged chunks, files cut short and parts larger than a JPEG result holds:
// each leaves out what it must, says so, and keeps the rest where the
// library can read it.
TEST(PngWebpMetadata, DamageIsLeftOutWithALine)
{
    const TBytes ExifPng = ReadBytes(Corpus("png/exif_canon_orient6_ladybird_99x75.png"));
    const TBytes AfterPng = ReadBytes(Corpus("png/exif_after_image_data_ladybird_99x75.png"));
    const TBytes ExifWebp = ReadBytes(Corpus("webp/exif_canon_orient6_ladybird_99x75.webp"));
    TBytes LargeExif = Bytes(std::string("MM\0*", 4));
    LargeExif.resize(MaxExifBytes);
    const TBytes BadDeflate = Bytes(std::string("Adobe RGB\0\0", 11) + "not deflated");
    TBytes DamagedImage = AfterPng;
    // A byte of the image data: its checksum no longer holds.
    DamagedImage[AfterPng.size() / 2] ^= 0xFF;
    // 20000 x 20000 zeros in a few kilobytes, an EXIF block after them:
    // inflating 400 MB for it would break the decoding budget.
    TBytes Bomb = PngOfZeros(20000, 20000);
    const TBytes End(Bomb.end() - 12, Bomb.end());
    Bomb.resize(Bomb.size() - 12);
    const TBytes Exif = ReadPngMetadata(ExifPng).Exif;
    AppendPngChunk(Bomb, {"eXIf", TBytes(Exif.begin() + 6, Exif.end())});
    Bomb.insert(Bomb.end(), End.begin(), End.end());
    struct TCase {
        const char* Name;
        TBytes Data;
        bool Png;
        const char* LeftOut;  // what the line says; nullptr for none
        bool KeepsXmp;
    };
    const TCase Cases[] = {
        {"EXIF too large", PngWith({{"eXIf", LargeExif}, {"iTXt", Bytes(std::string("XML:com.adobe.xmp\0\0\0\0\0x", 23))}}),
         true, "EXIF data larger than 65527 bytes in the PNG file; not copied", true},
        {"EXIF not TIFF", PngWith({{"eXIf", Bytes("not an EXIF block")}}), true, "damaged EXIF data in the PNG file; not copied", false},
        {"profile not deflated", PngWith({{"iCCP", BadDeflate}}), true, "damaged colour profile in the PNG file; not copied", false},
        {"PNG cut in its EXIF", TBytes(ExifPng.begin(), ExifPng.begin() + 1500), true, "damaged metadata in the PNG file", false},
        {"image data damaged", DamagedImage, true, "damaged or oversized image data in the PNG file; metadata after it not copied", false},
        {"image data beyond the budget", Bomb, true, "damaged or oversized image data in the PNG file; metadata after it not copied", false},
        {"WebP cut in its EXIF", TBytes(ExifWebp.begin(), ExifWebp.end() - 3000), false,
         "the WebP file ends before its metadata; not all of it copied", false},
        {"WebP cut in its header", TBytes(ExifWebp.begin(), ExifWebp.begin() + 20), false,
         "damaged WebP file; its metadata not copied", false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TPictureMetadata M = C.Png ? ReadPngMetadata(C.Data) : ReadWebpMetadata(C.Data);
        ASSERT_EQ(M.LeftOut.size(), 1u);
        EXPECT_TRUE(Contains(M.LeftOut[0], C.LeftOut)) << M.LeftOut[0];
        EXPECT_TRUE(M.Exif.empty());
        EXPECT_EQ(M.Xmp == "x", C.KeepsXmp);
    }
}

// What is not PNG or WebP data gives nothing, silently.
TEST(PngWebpMetadata, OtherDataGivesNone)
{
    for (const TBytes& Data : {TBytes{}, Bytes("RIFF"), ReadBytes(Corpus("jpeg/c420_ladybird_99x75.jpg"))}) {
        for (const TPictureMetadata& M : {ReadPngMetadata(Data), ReadWebpMetadata(Data)}) {
            EXPECT_TRUE(M.Exif.empty() && M.Icc.empty() && M.Xmp.empty() && M.LeftOut.empty());
        }
    }
}

}  // namespace
