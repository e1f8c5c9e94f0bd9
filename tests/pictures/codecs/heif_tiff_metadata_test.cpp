// What the HEIF and TIFF readers give of a file's metadata, read as the
// loader reads it (by the file's content): each corpus fixture's parts, the
// EXIF block of a HEIF file always upright, and damaged or cut files left
// out part by part with a line for the user, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/jpeg/exif_metadata.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/jpeg/photoshop_resources.h"
#include "pictures/picture_formats.h"
#include "tests/support/corpus.h"
#include "tests/support/file_bytes.h"

namespace {

using namespace std::literals;

TPictureMetadata Read(const std::vector<uint8_t>& Bytes)
{
    return ReadPictureMetadata(Bytes, nullptr);
}

bool Holds(const std::string& Text, const std::string& Part)
{
    return Text.find(Part) != std::string::npos;
}

std::vector<uint8_t> Joined(const std::vector<std::vector<uint8_t>>& Pieces)
{
    std::vector<uint8_t> All;
    for (const std::vector<uint8_t>& Piece : Pieces)
        All.insert(All.end(), Piece.begin(), Piece.end());
    return All;
}

// Where Pattern first begins in Bytes.
size_t Find(const std::vector<uint8_t>& Bytes, std::string_view Pattern)
{
    const auto At = std::search(Bytes.begin(), Bytes.end(), Pattern.begin(), Pattern.end());
    return size_t(At - Bytes.begin());
}

TEST(HeifTiffMetadata, EachFixtureGivesWhatItCarries)
{
    const struct {
        const char* File;
        bool Exif;
        size_t IccBytes;
        const char* XmpTitle;  // nullptr for no packet
        size_t PhotoshopBytes;
    } Cases[] = {
        // EXIF Orientation 6, a Display P3 profile and XMP.
        {"heif/exif6_p3_ladybird_99x75.heic", true, 580, "Ladybird", 0},
        // The picture's own quarter turn, and EXIF Orientation 6 telling it again.
        {"heif/irot90_exif6_ladybird_99x75.heic", true, 0, nullptr, 0},
        // No metadata; the AVIF's colour is nclx coefficients, no profile.
        {"heif/ladybird_99x75.heic", false, 0, nullptr, 0},
        {"heif/ladybird_99x75.avif", false, 0, nullptr, 0},
        // A wide-gamut profile, XMP, IPTC in Photoshop resources.
        {"tiff/icc_xmp_iptc_ladybird_96x60.tif", false, 604, "Ladybird", 72},
        // IPTC in the IPTC-NAA tag alone: it becomes a Photoshop resource of
        // 12 bytes and its 60.
        {"tiff/iptc_naa_ladybird_96x60.tif", false, 0, nullptr, 72},
        {"tiff/rgb8_lzw_ladybird_96x60.tif", false, 0, nullptr, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        const TPictureMetadata M = Read(ReadBytes(Corpus(C.File)));
        EXPECT_TRUE(M.LeftOut.empty());
        ASSERT_EQ(!M.Exif.empty(), C.Exif);
        if (C.Exif) {
            EXPECT_TRUE(std::equal(M.Exif.begin(), M.Exif.begin() + 10, "Exif\0\0MM\0*"));
            // Upright already: the reader turned the picture as the file says.
            std::string Warning;
            EXPECT_EQ(ExifOrientation(M.Exif, &Warning), 1);
            EXPECT_EQ(Warning, "");
            EXPECT_TRUE(Holds(std::string(M.Exif.begin(), M.Exif.end()), "Kelvane"));
        }
        EXPECT_EQ(M.Icc.size(), C.IccBytes);
        if (C.IccBytes) {
            EXPECT_EQ(std::string(M.Icc.begin() + 36, M.Icc.begin() + 40), "acsp");
        }
        EXPECT_EQ(!M.Xmp.empty(), C.XmpTitle != nullptr);
        if (C.XmpTitle) {
            EXPECT_TRUE(Holds(M.Xmp, C.XmpTitle));
        }
        const std::vector<uint8_t> Resources = Joined(M.Photoshop);
        EXPECT_EQ(Resources.size(), C.PhotoshopBytes);
        EXPECT_TRUE(ArePhotoshopResources(Resources));
    }
}

TEST(HeifTiffMetadata, DamagedPartsAreLeftOutWithALine)
{
    const auto Patched = [](const char* File, std::string_view Pattern, size_t Offset, std::string_view With) {
        std::vector<uint8_t> Bytes = ReadBytes(Corpus(File));
        const size_t At = Find(Bytes, Pattern);
        EXPECT_LT(At, Bytes.size());
        std::copy(With.begin(), With.end(), Bytes.begin() + ptrdiff_t(At + Offset));
        return Read(Bytes);
    };
    const char* Heic = "heif/exif6_p3_ladybird_99x75.heic";
    // The Exif item's offset to its TIFF header points past its end.
    const TPictureMetadata Skip = Patched(Heic, "\0\0\0\6Exif"sv, 0, "\xFF\xFF\xFF\xF0"sv);
    // Its TIFF header is no TIFF header.
    const TPictureMetadata Header = Patched(Heic, "MM\0*"sv, 2, "\1\1"sv);
    for (const TPictureMetadata* M : {&Skip, &Header}) {
        EXPECT_TRUE(M->Exif.empty());
        EXPECT_EQ(M->LeftOut, std::vector<std::string>{"damaged EXIF data in the HEIF file; not copied"});
        // The rest is kept.
        EXPECT_EQ(M->Icc.size(), 580u);
        EXPECT_TRUE(Holds(M->Xmp, "Ladybird"));
    }
    const TPictureMetadata Iptc = Patched("tiff/icc_xmp_iptc_ladybird_96x60.tif", "8BIM\4\4"sv, 0, "XBIM"sv);
    EXPECT_TRUE(Iptc.Photoshop.empty());
    // ImageMagick's IPTC-NAA tag in that file, unread while the resources
    // held IPTC data, ends in a cut dataset.
    EXPECT_EQ(Iptc.LeftOut,
              (std::vector<std::string>{"damaged IPTC data in the TIFF file; not copied",
                                        "damaged IPTC data in the TIFF file's IPTC-NAA tag; not copied"}));
    EXPECT_EQ(Iptc.Icc.size(), 604u);
    EXPECT_TRUE(Holds(Iptc.Xmp, "Ladybird"));
    const TPictureMetadata Naa = Patched("tiff/iptc_naa_ladybird_96x60.tif", "\x1C\2\x19\0\x08ladybird"sv, 0, "\x1D"sv);
    EXPECT_TRUE(Naa.Photoshop.empty());
    EXPECT_EQ(Naa.LeftOut, std::vector<std::string>{"damaged IPTC data in the TIFF file's IPTC-NAA tag; not copied"});
}

TEST(HeifTiffMetadata, CutFilesGiveWhatTheyStillHoldWithinTheCaps)
{
    for (const char* File : {"heif/exif6_p3_ladybird_99x75.heic", "tiff/icc_xmp_iptc_ladybird_96x60.tif"}) {
        const std::vector<uint8_t> Whole = ReadBytes(Corpus(File));
        for (size_t Size = 0; Size < Whole.size(); Size += 61) {
            SCOPED_TRACE(std::string(File) + " cut to " + std::to_string(Size));
            const TPictureMetadata M = Read({Whole.begin(), Whole.begin() + ptrdiff_t(Size)});
            EXPECT_LE(M.Exif.size(), MaxExifBytes);
            EXPECT_LE(M.Icc.size(), MaxIccBytes);
            EXPECT_LE(M.Xmp.size(), MaxExtendedXmpBytes);
            std::string Warning;
            EXPECT_EQ(ExifOrientation(M.Exif, &Warning), 1);
            EXPECT_TRUE(ArePhotoshopResources(Joined(M.Photoshop)));
        }
    }
}

}  // namespace
