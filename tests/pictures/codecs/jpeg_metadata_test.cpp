// JPEG metadata: the EXIF block and ICC profile read from a file, the EXIF
// orientation, the block rewritten for a written picture, and both written
// into a JPEG file. The EXIF blocks are built here with libexif; the files
// are made by the program's own writer.
#include <gtest/gtest.h>

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pictures/errors.h"
#include "pictures/jpeg/exif_metadata.h"
#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "tests/support/exif_blocks.h"

namespace {

// The header's marker segments after SOI, up to the first scan: marker code,
// where its FF lies, its length with FF and code.
struct TSegment {
    uint8_t Code;
    size_t Start;
    size_t Length;
};

std::vector<TSegment> Segments(const TBytes& Jpeg)
{
    std::vector<TSegment> List;
    for (size_t P = 2; P + 4 <= Jpeg.size() && Jpeg[P] == 0xFF && Jpeg[P + 1] != 0xDA;) {
        const size_t Length = size_t(Jpeg[P + 2]) << 8 | Jpeg[P + 3];
        List.push_back({Jpeg[P + 1], P, Length + 2});
        P += Length + 2;
    }
    return List;
}

TBytes WithoutSegments(TBytes Jpeg, uint8_t CodeA, uint8_t CodeB)
{
    const std::vector<TSegment> List = Segments(Jpeg);
    for (auto S = List.rbegin(); S != List.rend(); ++S)
        if (S->Code == CodeA || S->Code == CodeB)
            Jpeg.erase(Jpeg.begin() + long(S->Start), Jpeg.begin() + long(S->Start + S->Length));
    return Jpeg;
}

// Jpeg with a segment of Code and Payload put in right after SOI.
TBytes WithSegmentFirst(TBytes Jpeg, uint8_t Code, const TBytes& Payload)
{
    TBytes S = {0xFF, Code, uint8_t((Payload.size() + 2) >> 8), uint8_t(Payload.size() + 2)};
    S.insert(S.end(), Payload.begin(), Payload.end());
    Jpeg.insert(Jpeg.begin() + 2, S.begin(), S.end());
    return Jpeg;
}

TEST(JpegMetadata, RoundTripKeepsTheProfileAndTheRewrittenExifBlock)
{
    for (ExifByteOrder Order : {EXIF_BYTE_ORDER_INTEL, EXIF_BYTE_ORDER_MOTOROLA}) {
        SCOPED_TRACE(Order == EXIF_BYTE_ORDER_INTEL ? "Intel" : "Motorola");
        const TBytes Source = MakeExif({.Order = Order});
        ASSERT_NE(Parse(Source)->size, 0u);  // the source does carry a thumbnail
        const TPictureMetadata Written{ExifForOutput(Source, 8, 6, 1), FakeProfile(150000)};
        ASSERT_FALSE(Written.Exif.empty());
        const TBytes Jpeg = EncodeJpeg(Tiny(), 90, Written);

        const TPictureMetadata Read = ReadJpegMetadata(Jpeg);
        EXPECT_TRUE(Read.Icc == Written.Icc);
        EXPECT_TRUE(Read.Exif == Written.Exif);

        const TExif D = Parse(Read.Exif);
        EXPECT_EQ(exif_data_get_byte_order(D.get()), Order);
        EXPECT_EQ(Number(D, EXIF_IFD_0, EXIF_TAG_ORIENTATION), std::make_pair(int(EXIF_FORMAT_SHORT), 1u));
        EXPECT_EQ(Number(D, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), std::make_pair(int(EXIF_FORMAT_SHORT), 8u));
        EXPECT_EQ(Number(D, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION), std::make_pair(int(EXIF_FORMAT_LONG), 6u));
        EXPECT_EQ(Number(D, EXIF_IFD_0, EXIF_TAG_IMAGE_WIDTH), std::make_pair(int(EXIF_FORMAT_SHORT), 8u));
        EXPECT_EQ(Number(D, EXIF_IFD_0, EXIF_TAG_IMAGE_LENGTH), std::make_pair(int(EXIF_FORMAT_LONG), 6u));
        const ExifEntry* Description = exif_content_get_entry(D->ifd[EXIF_IFD_0], EXIF_TAG_IMAGE_DESCRIPTION);
        ASSERT_TRUE(Description);
        EXPECT_STREQ(reinterpret_cast<const char*>(Description->data), "a ladybird on a leaf");
        EXPECT_EQ(D->size, 0u);
        EXPECT_EQ(D->ifd[EXIF_IFD_1]->count, 0u);

        // The EXIF block first, where a camera puts it (there is no density,
        // so no JFIF marker), then the profile in three pieces; with a
        // density, JFIF first. Without them the file is exactly the one
        // written without metadata.
        const auto Codes = [](const TBytes& File) {
            std::string Text;
            for (const TSegment& S : Segments(File))
                if (S.Code >= 0xE0 && S.Code <= 0xEF)
                    Text += "0123456789ABCDEF"[S.Code - 0xE0];
            return Text;
        };
        EXPECT_EQ(Codes(Jpeg), "1222");
        EXPECT_TRUE(WithoutSegments(Jpeg, 0xE1, 0xE2) == WithoutSegments(EncodeJpeg(Tiny(), 90), 0xE0, 0xE0));
        TPictureMetadata Dense = Written;
        Dense.Density = TJfifDensity{};
        EXPECT_EQ(Codes(EncodeJpeg(Tiny(), 90, Dense)), "01222");
        EXPECT_TRUE(WithoutSegments(EncodeJpeg(Tiny(), 90, Dense), 0xE1, 0xE2) == EncodeJpeg(Tiny(), 90));
        EXPECT_TRUE(EncodeJpeg(Tiny(), 90, TPictureMetadata{}) == EncodeJpeg(Tiny(), 90));
    }
}

TEST(JpegMetadata, EveryOrientationIsReadBackAndWrittenAsGiven)
{
    for (int O = 1; O <= 8; ++O) {
        SCOPED_TRACE(O);
        const TBytes Source = MakeExif({.Orientation = O});
        const TBytes Jpeg = EncodeJpeg(Tiny(), 75, {Source, {}});
        std::string Warning;
        EXPECT_EQ(ExifOrientation(ReadJpegMetadata(Jpeg).Exif, &Warning), O);
        EXPECT_EQ(Warning, "");
        EXPECT_EQ(ExifOrientation(ExifForOutput(Source, 8, 6, 9 - O), &Warning), 9 - O);
    }
}

TEST(JpegMetadata, AMissingOrientationMeansOne)
{
    const TBytes Source = MakeExif({.Orientation = -1});
    std::string Warning;
    EXPECT_EQ(ExifOrientation(Source, &Warning), 1);
    EXPECT_EQ(ExifOrientation({}, &Warning), 1);
    EXPECT_EQ(Warning, "");
    EXPECT_EQ(Number(Parse(ExifForOutput(Source, 8, 6, 1)), EXIF_IFD_0, EXIF_TAG_ORIENTATION).first, 0);
}

TEST(JpegMetadata, SizesBeyondAShortAreWrittenAsLong)
{
    const TExif D = Parse(ExifForOutput(MakeExif({}), 70000, 65535, 1));
    EXPECT_EQ(Number(D, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), std::make_pair(int(EXIF_FORMAT_LONG), 70000u));
    EXPECT_EQ(Number(D, EXIF_IFD_0, EXIF_TAG_IMAGE_WIDTH), std::make_pair(int(EXIF_FORMAT_LONG), 70000u));
    EXPECT_EQ(Number(D, EXIF_IFD_0, EXIF_TAG_IMAGE_LENGTH), std::make_pair(int(EXIF_FORMAT_LONG), 65535u));
}

TEST(JpegMetadata, DamagedExifGivesOneWithAWarningAndNothingToWrite)
{
    const TBytes Good = MakeExif({});
    // Where the first directory ends: its offset is 8 in libexif's blocks.
    const size_t Ifd0End = 6 + 8 + 2 + 12 * size_t(exif_get_short(Good.data() + 14, EXIF_BYTE_ORDER_INTEL)) + 4;
    TBytes Garbage = {'E', 'x', 'i', 'f', 0, 0};
    for (int I = 0; I < 40; ++I)
        Garbage.push_back(uint8_t(I * 37 + 11));
    TBytes BadOffset = Good;
    exif_set_long(BadOffset.data() + 10, EXIF_BYTE_ORDER_INTEL, 0x10000);
    TBytes BadMagic = Good;
    BadMagic[8] = 43;
    const std::pair<const char*, TBytes> Cases[] = {
        {"cut inside the first directory", TBytes(Good.begin(), Good.begin() + 30)},
        {"cut after the first directory", TBytes(Good.begin(), Good.begin() + long(Ifd0End))},
        {"garbage after the header", Garbage},
        {"header alone", TBytes(Good.begin(), Good.begin() + 6)},
        {"no header", TBytes(Good.begin() + 6, Good.end())},
        {"first directory beyond the end", BadOffset},
        {"not TIFF", BadMagic},
    };
    for (const auto& [Name, Block] : Cases) {
        SCOPED_TRACE(Name);
        std::string Warning;
        EXPECT_EQ(ExifOrientation(Block, &Warning), 1);
        EXPECT_EQ(Warning, "damaged EXIF data; orientation not applied");
        EXPECT_TRUE(ExifForOutput(Block, 8, 6, 1).empty());
    }
}

TEST(JpegMetadata, AnOrientationOutsideOneToEightIsNotApplied)
{
    for (int O : {0, 9, 65535}) {
        std::string Warning;
        EXPECT_EQ(ExifOrientation(MakeExif({.Orientation = O}), &Warning), 1);
        EXPECT_EQ(Warning, "unknown EXIF orientation " + std::to_string(O) + "; orientation not applied");
    }
    // The block itself is sound: written out, it carries the orientation given.
    EXPECT_EQ(ExifOrientation(ExifForOutput(MakeExif({.Orientation = 9}), 8, 6, 1), nullptr), 1);
}

TEST(JpegMetadata, TheExifBlockIsTheFirstApp1ThatBeginsWithItsHeader)
{
    const TBytes Exif = MakeExif({});
    const std::string Xmp = "http://ns.adobe.com/xap/1.0/";
    TBytes Jpeg = EncodeJpeg(Tiny(), 75, {Exif, {}});
    Jpeg = WithSegmentFirst(Jpeg, 0xE1, TBytes(Xmp.begin(), Xmp.end() + 1));
    EXPECT_TRUE(ReadJpegMetadata(Jpeg).Exif == Exif);
    EXPECT_TRUE(ReadJpegMetadata(WithSegmentFirst(Jpeg, 0xE1, MakeExif({.Orientation = 3}))).Exif ==
                MakeExif({.Orientation = 3}));
}

TEST(JpegMetadata, ProfilePiecesThatDisagreeGiveNoProfile)
{
    const TBytes Jpeg = EncodeJpeg(Tiny(), 75, {MakeExif({}), FakeProfile(150000)});
    std::vector<size_t> Pieces;
    for (const TSegment& S : Segments(Jpeg))
        if (S.Code == 0xE2)
            Pieces.push_back(S.Start + 4);  // the payload: "ICC_PROFILE\0", number, count
    ASSERT_EQ(Pieces.size(), 3u);
    struct Case {
        const char* Name;
        size_t Piece;
        size_t Field;  // 12: the piece's number, 13: the count
        uint8_t Value;
    };
    const Case Cases[] = {
        {"a number repeated", 1, 12, 1},
        {"number 0", 0, 12, 0},
        {"a number beyond the count", 2, 12, 4},
        {"a count that differs", 1, 13, 4},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TBytes Bad = Jpeg;
        Bad[Pieces[C.Piece] + C.Field] = C.Value;
        const TPictureMetadata Read = ReadJpegMetadata(Bad);
        EXPECT_TRUE(Read.Icc.empty());
        EXPECT_FALSE(Read.Exif.empty());
    }
    // The middle piece taken out.
    TBytes Missing = Jpeg;
    const TSegment Middle = Segments(Jpeg)[2];
    ASSERT_EQ(Middle.Start + 4, Pieces[1]);
    Missing.erase(Missing.begin() + long(Middle.Start), Missing.begin() + long(Middle.Start + Middle.Length));
    EXPECT_TRUE(ReadJpegMetadata(Missing).Icc.empty());
}

TEST(JpegMetadata, DataWithoutAReadableHeaderHasNoMetadata)
{
    const TBytes Jpeg = EncodeJpeg(Tiny(), 75, {MakeExif({}), FakeProfile(1000)});
    const TBytes Cases[] = {{}, {0xFF, 0xD8}, TBytes(Jpeg.begin(), Jpeg.begin() + 200), TBytes(100, 0x55)};
    for (const TBytes& Data : Cases) {
        const TPictureMetadata Read = ReadJpegMetadata(Data);
        EXPECT_TRUE(Read.Exif.empty());
        EXPECT_TRUE(Read.Icc.empty());
    }
    const TPictureMetadata Plain = ReadJpegMetadata(EncodeJpeg(Tiny(), 75));
    EXPECT_TRUE(Plain.Exif.empty());
    EXPECT_TRUE(Plain.Icc.empty());
}

// Past 1000 APP1 and APP2 markers the rest are skipped unread, with one
// warning: empty markers after the metadata leave it whole, and the metadata
// is read up to the 1000th marker. The EXIF block and the profile's three
// pieces are four markers.
TEST(JpegMetadata, MarkersPastAThousandAreSkippedWithOneWarning)
{
    const TBytes Exif = MakeExif({});
    const TBytes Profile = FakeProfile(150000);
    const TBytes Jpeg = EncodeJpeg(Tiny(), 75, {Exif, Profile});
    size_t AfterMetadata = 0;
    for (const TSegment& S : Segments(Jpeg))
        if (S.Code == 0xE1 || S.Code == 0xE2)
            AfterMetadata = S.Start + S.Length;
    const TBytes EmptyApp1 = {0xFF, 0xE1, 0x00, 0x02};
    struct Case {
        const char* Name;
        size_t At;
        int Count;  // empty APP1 markers put in at At
        bool Exif, Icc;
    };
    const Case Cases[] = {
        {"none", 2, 0, true, true},
        {"50000 after the metadata", AfterMetadata, 50000, true, true},
        {"996 before, the last profile piece the 1000th marker", 2, 996, true, true},
        {"997 before, the last profile piece skipped", 2, 997, true, false},
        {"1000 before", 2, 1000, false, false},
    };
    const std::string Skipped = "more than 1000 metadata markers (APP1, APP2); the rest skipped";
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TBytes Many(Jpeg.begin(), Jpeg.begin() + long(C.At));
        for (int I = 0; I < C.Count; ++I)
            Many.insert(Many.end(), EmptyApp1.begin(), EmptyApp1.end());
        Many.insert(Many.end(), Jpeg.begin() + long(C.At), Jpeg.end());
        std::vector<std::string> Warnings;
        const TPictureMetadata Read = ReadJpegMetadata(Many, &Warnings);
        EXPECT_TRUE(Read.Exif == (C.Exif ? Exif : TBytes{}));
        EXPECT_TRUE(Read.Icc == (C.Icc ? Profile : TBytes{}));
        EXPECT_EQ(Warnings, C.Count + 4 > 1000 ? std::vector<std::string>{Skipped} : std::vector<std::string>{});
    }
}

TEST(JpegMetadata, TheLimitsOfTheMarkers)
{
    // The largest profile takes 255 markers and comes back whole.
    const TBytes Largest = FakeProfile(MaxIccBytes);
    EXPECT_TRUE(ReadJpegMetadata(EncodeJpeg(Tiny(), 75, {{}, Largest})).Icc == Largest);
    EXPECT_THROW(EncodeJpeg(Tiny(), 75, {{}, FakeProfile(MaxIccBytes + 1)}), EJPEG);
    EXPECT_THROW(EncodeJpeg(Tiny(), 75, {TBytes(MaxExifBytes + 1, 0), {}}), EJPEG);

    // A block that only just fits one marker keeps its length.
    TExifSpec Spec{.Orientation = -1, .Thumbnail = false};
    const size_t Plain = MakeExif(Spec).size();
    Spec.Description.assign(MaxExifBytes - Plain + Spec.Description.size() - 4, 'x');
    const TBytes Full = MakeExif(Spec);
    ASSERT_LE(Full.size(), MaxExifBytes);
    EXPECT_EQ(ExifForOutput(Full, 8, 6, 1).size(), Full.size());
}

}  // namespace
