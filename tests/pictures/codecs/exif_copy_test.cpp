// EXIF blocks copied for a written picture: every byte stays where it was but
// the sizes, the orientation and the thumbnail, so that the offsets a maker
// note holds stay true whatever its layout; location removed in place; and
// damaged blocks, left out whole or, where only the thumbnail is damaged,
// kept. The blocks are camera-like, made byte by byte.
#include <gtest/gtest.h>

#include <libexif/exif-data.h>

#include <algorithm>
#include <string>

#include "pictures/jpeg/exif_metadata.h"
#include "tests/support/camera_exif.h"

namespace {

const TMakerNoteLayout Layouts[] = {TMakerNoteLayout::FromTiffHeader, TMakerNoteLayout::FromOwnHeader,
                                    TMakerNoteLayout::FromMakerNote, TMakerNoteLayout::Broken};
const ExifByteOrder Orders[] = {EXIF_BYTE_ORDER_INTEL, EXIF_BYTE_ORDER_MOTOROLA};

std::string Name(const TCameraSpec& S)
{
    const char* Layout[] = {"from the TIFF header", "from its own header", "from the maker note", "broken"};
    return std::string(S.Order == EXIF_BYTE_ORDER_INTEL ? "II" : "MM") + ", maker note offsets " +
           Layout[int(S.MakerNote)];
}

void Zero(TBytes& Block, const std::vector<TStretch>& Stretches)
{
    for (const auto& [Begin, End] : Stretches)
        std::fill(Block.begin() + long(Begin), Block.begin() + long(End), uint8_t(0));
}

TEST(ExifCopy, OnlySizesOrientationAndThumbnailChangeWhateverTheMakerNote)
{
    for (ExifByteOrder Order : Orders)
        for (TMakerNoteLayout Layout : Layouts)
            for (int Orientation : {6, -1}) {
                const TCameraSpec Spec{.Order = Order, .MakerNote = Layout, .Orientation = Orientation};
                SCOPED_TRACE(Name(Spec) + (Orientation < 0 ? ", no orientation" : ""));
                const TCameraExif C = MakeCameraExif(Spec);
                const int Written = Orientation < 0 ? 1 : 8;
                const TBytes Got = ExifForOutput(C.Block, 640, 480, Written);
                ASSERT_EQ(Got.size(), C.Block.size());
                EXPECT_TRUE(Got == CopiedFor(C, 640, 480, Written));
                EXPECT_TRUE(std::equal(Got.begin() + long(C.MakerNote.first), Got.begin() + long(C.MakerNote.second),
                                       C.Block.begin() + long(C.MakerNote.first)));

                std::string Warning;
                EXPECT_EQ(ExifOrientation(Got, &Warning), Written);
                EXPECT_EQ(Warning, "");
                const TExif D = Parse(Got);
                EXPECT_EQ(Number(D, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), std::make_pair(int(EXIF_FORMAT_SHORT), 640u));
                EXPECT_EQ(Number(D, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION), std::make_pair(int(EXIF_FORMAT_LONG), 480u));
                EXPECT_EQ(D->ifd[EXIF_IFD_1]->count, 0u);
                EXPECT_EQ(D->size, 0u);
                EXPECT_EQ(D->ifd[EXIF_IFD_GPS]->count, 3u);
            }
}

TEST(ExifCopy, AnOrientationOtherThanOneIsNotAddedWhereTheTagIsMissing)
{
    const TCameraExif C = MakeCameraExif({.Orientation = -1});
    EXPECT_TRUE(ExifForOutput(C.Block, 640, 480, 6).empty());
    EXPECT_FALSE(ExifForOutput(C.Block, 640, 480, 1).empty());
}

// A SHORT size too large for a SHORT turns into a LONG in its own entry:
// only that entry's type and value change.
TEST(ExifCopy, ASizeBeyondAShortTurnsItsEntryIntoALong)
{
    for (ExifByteOrder Order : Orders) {
        const TCameraExif C = MakeCameraExif({.Order = Order});
        const TBytes Got = ExifForOutput(C.Block, 70000, 480, 1);
        TBytes Want = CopiedFor(C, 0, 480, 1);
        for (const TValueAt& At : C.Widths) {
            PutNumber(Want, Order, {At.At - 6, true}, 4);  // the entry's type
            PutNumber(Want, Order, {At.At, false}, 70000);
        }
        EXPECT_TRUE(Got == Want);
        EXPECT_EQ(Number(Parse(Got), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), std::make_pair(int(EXIF_FORMAT_LONG), 70000u));
    }
}

// IFD0's first entry, and its entry count, from the TIFF header's offset 8.
constexpr size_t Ifd0Count = 6 + 8, FirstEntry = Ifd0Count + 2;

TEST(ExifCopy, DamagedDirectoriesLeaveTheBlockOutWithAWarning)
{
    for (ExifByteOrder Order : Orders) {
        const TCameraExif C = MakeCameraExif({.Order = Order});
        // IFD0's entries: ImageWidth, ImageLength, Make, Model, Orientation,
        // the EXIF pointer, the GPS pointer.
        const size_t ExifPointer = FirstEntry + 5 * 12, GpsPointer = FirstEntry + 6 * 12;
        const auto With = [&](size_t At, bool Short, uint32_t Value) {
            TBytes B = C.Block;
            PutNumber(B, Order, {At, Short}, Value);
            return B;
        };
        TBytes GpsToExif = C.Block;
        std::copy(C.Block.begin() + long(ExifPointer + 8), C.Block.begin() + long(ExifPointer + 12),
                  GpsToExif.begin() + long(GpsPointer + 8));
        const std::pair<const char*, TBytes> Cases[] = {
            {"EXIF directory beyond the end", With(ExifPointer + 8, false, 0x10000)},
            {"EXIF directory's entries beyond the end", With(ExifPointer + 8, false, uint32_t(C.Block.size() - 6 - 3))},
            {"EXIF pointer back to IFD0", With(ExifPointer + 8, false, 8)},
            {"GPS pointer to the EXIF directory", GpsToExif},
            {"EXIF pointer a SHORT", With(ExifPointer + 2, true, 3)},
            {"IFD0 entry count beyond the end", With(Ifd0Count, true, 0xFFFF)},
            {"first directory beyond the end", With(10, false, 0xFFFFFFF0)},
        };
        for (const auto& [Name, Block] : Cases) {
            SCOPED_TRACE(Name);
            std::string Warning;
            EXPECT_EQ(ExifOrientation(Block, &Warning), 1);
            EXPECT_EQ(Warning, "damaged EXIF data; orientation not applied");
            EXPECT_TRUE(ExifForOutput(Block, 8, 6, 1).empty());
            EXPECT_TRUE(ExifWithoutLocation(Block).empty());
        }
    }
}

// A damaged thumbnail is dropped as a sound one is, but only its link
// changes: none of its bytes that lie outside the block or that others share
// are zeroed.
TEST(ExifCopy, ADamagedThumbnailIsOnlyUnlinked)
{
    for (ExifByteOrder Order : Orders) {
        SCOPED_TRACE(Order == EXIF_BYTE_ORDER_INTEL ? "II" : "MM");
        const TCameraExif C = MakeCameraExif({.Order = Order});
        const size_t Thumbnail = C.Thumbnail[0].first;
        struct TCase {
            const char* Name;
            TValueAt At;
            uint32_t Value;
            std::vector<TStretch> Zeroed;
        };
        const TCase Cases[] = {
            {"thumbnail directory beyond the end", {C.NextLink, false}, 0xFFF0, {}},
            {"thumbnail directory's entries beyond the end", {C.NextLink, false}, uint32_t(C.Block.size() - 6 - 3), {}},
            {"thumbnail directory is IFD0", {C.NextLink, false}, 8, {}},
            {"thumbnail picture in the maker note",
             {Thumbnail + 2 + 2 * 12 + 8, false},
             uint32_t(C.MakerNote.first - 6),
             {C.Thumbnail[0], C.Thumbnail[1]}},
            {"thumbnail picture beyond the end",
             {Thumbnail + 2 + 3 * 12 + 8, false},
             0xFFFFFF,
             {C.Thumbnail[0], C.Thumbnail[1]}},
        };
        for (const TCase& Case : Cases) {
            SCOPED_TRACE(Case.Name);
            TBytes Source = C.Block;
            PutNumber(Source, Order, Case.At, Case.Value);
            TCameraExif Damaged = C;
            Damaged.Block = Source;
            Damaged.Thumbnail = Case.Zeroed;
            EXPECT_TRUE(ExifForOutput(Source, 640, 480, 1) == CopiedFor(Damaged, 640, 480, 1));
        }
    }
}

// The GPS directory and its values are zeroed and its pointer, IFD0's last
// entry, taken out: the link to the next directory moves up over it.
TEST(ExifCopy, LocationIsRemovedInPlace)
{
    for (ExifByteOrder Order : Orders)
        for (TMakerNoteLayout Layout : Layouts) {
            const TCameraSpec Spec{.Order = Order, .MakerNote = Layout};
            SCOPED_TRACE(Name(Spec));
            const TCameraExif C = MakeCameraExif(Spec);
            TBytes Want = C.Block;
            Zero(Want, C.Gps);
            PutNumber(Want, Order, {Ifd0Count, true}, 7 - 1);
            const size_t GpsPointer = C.NextLink - 12;
            std::copy(C.Block.begin() + long(C.NextLink), C.Block.begin() + long(C.NextLink + 4),
                      Want.begin() + long(GpsPointer));
            Zero(Want, {{GpsPointer + 4, C.NextLink + 4}});
            const TBytes Got = ExifWithoutLocation(C.Block);
            EXPECT_TRUE(Got == Want);

            const TExif D = Parse(Got);
            EXPECT_EQ(D->ifd[EXIF_IFD_GPS]->count, 0u);
            EXPECT_EQ(D->ifd[EXIF_IFD_0]->count, 5u);
            EXPECT_NE(D->size, 0u) << "the thumbnail is still found";
            // Taken with the thumbnail dropped too, in either order.
            EXPECT_TRUE(ExifForOutput(Got, 640, 480, 1) == ExifWithoutLocation(ExifForOutput(C.Block, 640, 480, 1)));
        }
    const TBytes NoGps = MakeCameraExif({.Gps = false}).Block;
    EXPECT_TRUE(ExifWithoutLocation(NoGps) == NoGps);
    EXPECT_TRUE(ExifWithoutLocation({}).empty());
}

}  // namespace
