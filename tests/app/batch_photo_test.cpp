// kelvane-batch's options for photos from phones and cameras, run as a user
// runs them: pictures turned upright by their EXIF orientation, EXIF data and
// colour profile carried into the result, shrink-only, an output folder,
// results that meet, and results left alone when up to date.
#include <gtest/gtest.h>

#include <libexif/exif-data.h>

#include <filesystem>
#include <fstream>

#include "pictures/jpeg/exif_metadata.h"
#include "tests/app/batch_program.h"
#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/picture.h"
#include "tests/support/camera_exif.h"
#include "tests/support/corpus.h"
#include "tests/support/exif_blocks.h"
#include "tests/support/exiftool.h"
#include "tests/support/file_bytes.h"
#include "tests/support/netpbm.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The four quarters of a stored 64 x 32 picture, in blue, green, red.
struct TColour {
    int B, G, R;
};
constexpr TColour Red{0, 0, 255}, Green{0, 255, 0}, Blue{255, 0, 0}, White{255, 255, 255};

// Red top left, green top right, blue bottom left, white bottom right.
TBitmap Quarters()
{
    TBitmap B;
    B.SetFormat(24, {});
    B.SetSize(64, 32);
    for (int Y = 0; Y < 32; ++Y)
        for (int X = 0; X < 64; ++X) {
            const TColour C = Y < 16 ? (X < 32 ? Red : Green) : (X < 32 ? Blue : White);
            uint8_t* P = B.ScanLine(Y) + 3 * X;
            P[0] = uint8_t(C.B), P[1] = uint8_t(C.G), P[2] = uint8_t(C.R);
        }
    return B;
}

void WriteJpeg(const fs::path& File, const TPictureMetadata& Metadata)
{
    const TBytes Bytes = EncodeJpeg(Quarters(), 100, Metadata);
    std::ofstream(File, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
}

TBitmap LoadBitmap(const fs::path& File)
{
    TPicture Picture;
    LoadPictureFile(Picture, File.string());
    return Picture.Bitmap();
}

// The colour in the middle of the picture's quarter (Right, Bottom).
TColour QuarterColour(const TBitmap& B, bool Right, bool Bottom)
{
    TBitmap Copy = B;
    const int X = B.Width() / 4 + (Right ? B.Width() / 2 : 0);
    const int Y = B.Height() / 4 + (Bottom ? B.Height() / 2 : 0);
    const uint8_t* P = Copy.ScanLine(Y) + 3 * X;
    return {P[0], P[1], P[2]};
}

bool Near(TColour A, TColour B)
{
    return std::abs(A.B - B.B) < 40 && std::abs(A.G - B.G) < 40 && std::abs(A.R - B.R) < 40;
}

class BatchPhotos : public testing::Test {
protected:
    BatchPhotos() { fs::create_directories(In()); }
    fs::path In() const { return Root.Path() / "in"; }
    TTempFolder Root;
};

// Each orientation, turned upright: the result has the upright size, and its
// quarters the colours the stored picture's quarters take when turned.
TEST_F(BatchPhotos, AutoOrientTurnsEachOrientationUpright)
{
    struct TCase {
        int Orientation;
        TColour TopLeft, TopRight, BottomLeft, BottomRight;
    };
    const TCase Cases[] = {
        {1, Red, Green, Blue, White}, {2, Green, Red, White, Blue}, {3, White, Blue, Green, Red},
        {4, Blue, White, Red, Green}, {5, Red, Blue, Green, White}, {6, Blue, Red, White, Green},
        {7, White, Green, Blue, Red}, {8, Green, White, Red, Blue},
    };
    for (const TCase& C : Cases) {
        TExifSpec Spec;
        Spec.Orientation = C.Orientation;
        WriteJpeg(In() / ("o" + std::to_string(C.Orientation) + ".jpg"), {MakeExif(Spec), {}});
    }
    // The box is large enough for either way up; no scaling, no sharpening.
    const TRun Run = RunBatchProgram("--auto-orient --width 64 --height 64 --no-center --sharpness 0 --bmp " + Quoted(In()),
                           Root.Path());
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    for (const TCase& C : Cases) {
        const TBitmap B = LoadBitmap(In() / "bmp" / ("o" + std::to_string(C.Orientation) + ".bmp"));
        const bool Turned = C.Orientation >= 5;
        EXPECT_EQ(B.Width(), Turned ? 32 : 64) << C.Orientation;
        EXPECT_EQ(B.Height(), Turned ? 64 : 32) << C.Orientation;
        EXPECT_TRUE(Near(QuarterColour(B, false, false), C.TopLeft)) << C.Orientation;
        EXPECT_TRUE(Near(QuarterColour(B, true, false), C.TopRight)) << C.Orientation;
        EXPECT_TRUE(Near(QuarterColour(B, false, true), C.BottomLeft)) << C.Orientation;
        EXPECT_TRUE(Near(QuarterColour(B, true, true), C.BottomRight)) << C.Orientation;
    }
}

// A TIFF's Orientation tag is honoured as a JPEG's EXIF orientation is: the
// stored 96x60 picture of Orientation 6 comes out 60x96, each pixel where the
// quarter turn clockwise puts it. A HEIF picture is turned by its reader as
// the file says, and never again: --auto-orient leaves its result alone.
TEST_F(BatchPhotos, AutoOrientHonoursTiffOrientationAndNeverTurnsHeifAgain)
{
    fs::copy_file(Corpus("tiff/orient6_ladybird_96x60.tif"), In() / "scan.tif");
    fs::copy_file(Corpus("heif/ladybird_99x75_irot90.heic"), In() / "phone.heic");
    const std::string Box = " --width 100 --height 100 --shrink-only --no-center --no-filter --sharpness 0 --bmp " + Quoted(In());
    ASSERT_EQ(RunBatchProgram(Box, Root.Path()).Status, 0);
    const TBytes HeifAsStored = ReadBytes(In() / "bmp" / "phone.bmp");
    const TRun Run = RunBatchProgram("--auto-orient" + Box, Root.Path());
    ASSERT_EQ(Run.Status, 0) << Run.Err;

    EXPECT_EQ(ReadBytes(In() / "bmp" / "phone.bmp"), HeifAsStored);
    const TBitmap Heif = LoadBitmap(In() / "bmp" / "phone.bmp");
    EXPECT_EQ(Heif.Width(), 75);
    EXPECT_EQ(Heif.Height(), 99);

    const TNetpbm Stored = ReadNetpbm(Corpus("jpeg/ref/c420_ladybird_96x60.ppm"));
    TBitmap Upright = LoadBitmap(In() / "bmp" / "scan.bmp");
    ASSERT_EQ(Upright.Width(), Stored.Height);
    ASSERT_EQ(Upright.Height(), Stored.Width);
    int Misplaced = 0;
    for (int Y = 0; Y < Upright.Height(); ++Y)
        for (int X = 0; X < Upright.Width(); ++X) {
            const uint8_t* Got = Upright.ScanLine(Y) + 3 * X;
            const uint8_t* Want = &Stored.Samples[3 * (size_t(Stored.Height - 1 - X) * Stored.Width + Y)];
            Misplaced += Got[0] != Want[2] || Got[1] != Want[1] || Got[2] != Want[0];
        }
    EXPECT_EQ(Misplaced, 0);
}

// The EXIF block and a profile too large for one marker reach the result: the
// profile unchanged, the block with the result's size, no thumbnail, and the
// orientation 1 once the picture was turned upright or turned by the
// options, the source's otherwise.
TEST_F(BatchPhotos, KeepMetadataCarriesExifAndProfile)
{
    const TBytes Profile = FakeProfile(150000);
    WriteJpeg(In() / "phone.jpg", {MakeExif({}), Profile});
    struct TCase {
        const char* Options;
        int Orientation, Width, Height;
    };
    const TCase Cases[] = {
        {"--keep-metadata --auto-orient", 1, 50, 100},
        {"--keep-metadata", 6, 100, 50},
        {"--keep-metadata --flip", 1, 100, 50},
        {"--keep-metadata --rotate 90cw", 1, 50, 100},
    };
    for (const TCase& C : Cases) {
        const TRun Run = RunBatchProgram(std::string(C.Options) + " --width 100 --height 100 --no-center " + Quoted(In()),
                               Root.Path());
        ASSERT_EQ(Run.Status, 0) << C.Options << ": " << Run.Err;
        const TBytes Written = ReadBytes(In() / "jpg" / "phone.jpg");
        const TPictureMetadata Got = ReadJpegMetadata(Written);
        EXPECT_EQ(Got.Icc, Profile) << C.Options;
        ASSERT_FALSE(Got.Exif.empty()) << C.Options;
        std::string Warning;
        EXPECT_EQ(ExifOrientation(Got.Exif, &Warning), C.Orientation) << C.Options;
        EXPECT_EQ(Warning, "") << C.Options;
        const TExif Exif = Parse(Got.Exif);
        EXPECT_EQ(Number(Exif, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION).second, uint32_t(C.Width)) << C.Options;
        EXPECT_EQ(Number(Exif, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION).second, uint32_t(C.Height)) << C.Options;
        EXPECT_EQ(Exif->size, 0u) << C.Options << ": the thumbnail is left out";
        const TBitmap B = LoadBitmap(In() / "jpg" / "phone.jpg");
        EXPECT_EQ(B.Width(), C.Width) << C.Options;
        EXPECT_EQ(B.Height(), C.Height) << C.Options;
    }
    // Without the option, the result is what it always was.
    ASSERT_EQ(RunBatchProgram("--width 100 --height 100 --no-center " + Quoted(In()), Root.Path()).Status, 0);
    EXPECT_EQ(ReadJpegMetadata(ReadBytes(In() / "jpg" / "phone.jpg")).Exif, TBytes{});
}

// Camera files of each maker-note layout, in both byte orders: the result's
// EXIF block is the source's, byte for byte, but for the sizes and the
// orientation of the written picture and the thumbnail, unlinked and zeroed.
TEST_F(BatchPhotos, KeepMetadataCopiesTheExifBlockWhateverTheMakerNote)
{
    std::vector<std::pair<std::string, TCameraExif>> Files;
    for (ExifByteOrder Order : {EXIF_BYTE_ORDER_INTEL, EXIF_BYTE_ORDER_MOTOROLA})
        for (TMakerNoteLayout Layout : {TMakerNoteLayout::FromTiffHeader, TMakerNoteLayout::FromOwnHeader,
                                        TMakerNoteLayout::FromMakerNote, TMakerNoteLayout::Broken}) {
            Files.emplace_back("camera" + std::to_string(Files.size()) + ".jpg",
                               MakeCameraExif({.Order = Order, .MakerNote = Layout}));
            WriteJpeg(In() / Files.back().first, {Files.back().second.Block, {}});
        }
    struct TCase {
        const char* Options;
        int Orientation, Width, Height;
    };
    const TCase Cases[] = {
        {"--keep-metadata", 6, 100, 50},
        {"--keep-metadata --auto-orient", 1, 50, 100},
        {"--keep-metadata --rotate 90cw", 1, 50, 100},
    };
    for (const TCase& C : Cases) {
        const TRun Run = RunBatchProgram(std::string(C.Options) + " --width 100 --height 100 --no-center " + Quoted(In()),
                                         Root.Path());
        ASSERT_EQ(Run.Status, 0) << C.Options << ": " << Run.Err;
        EXPECT_EQ(Run.Err, "") << C.Options;
        for (const auto& [Name, Source] : Files) {
            const TBytes Got = ReadJpegMetadata(ReadBytes(In() / "jpg" / Name)).Exif;
            EXPECT_TRUE(Got == CopiedFor(Source, C.Width, C.Height, C.Orientation)) << C.Options << ", " << Name;
        }
    }
}

// Of Tags, those whose group starts with one of Groups.
TExiftoolTags InGroups(const TExiftoolTags& Tags, std::initializer_list<std::string> Groups)
{
    TExiftoolTags Kept;
    for (const auto& [Tag, Value] : Tags)
        for (const std::string& G : Groups)
            if (Tag.starts_with(G))
                Kept[Tag] = Value;
    return Kept;
}

// exiftool, which knows these cameras' maker notes, reads the same maker-note
// tags from each result as from its source, and no warning.
TEST_F(BatchPhotos, ExiftoolReadsTheSourcesMakerNotesFromEachResult)
{
    std::vector<std::string> Names;
    for (ExifByteOrder Order : {EXIF_BYTE_ORDER_INTEL, EXIF_BYTE_ORDER_MOTOROLA})
        for (TMakerNoteLayout Layout :
             {TMakerNoteLayout::FromTiffHeader, TMakerNoteLayout::FromOwnHeader, TMakerNoteLayout::FromMakerNote}) {
            Names.push_back("camera" + std::to_string(Names.size()) + ".jpg");
            WriteJpeg(In() / Names.back(), {MakeCameraExif({.Order = Order, .MakerNote = Layout}).Block, {}});
        }
    const TRun Run = RunBatchProgram("--keep-metadata --auto-orient --width 100 --height 100 " + Quoted(In()), Root.Path());
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    for (const std::string& Name : Names) {
        const TExiftoolTags Source = ExiftoolTags(In() / Name), Result = ExiftoolTags(In() / "jpg" / Name);
        const TExiftoolTags Notes = InGroups(Source, {"Canon:", "Nikon:", "Olympus:"});
        EXPECT_FALSE(Notes.empty()) << Name;
        EXPECT_EQ(InGroups(Result, {"Canon:", "Nikon:", "Olympus:"}), Notes) << Name;
        EXPECT_FALSE(Result.contains("ExifTool:Warning")) << Name << ": " << Result.at("ExifTool:Warning");
        EXPECT_EQ(Result.at("IFD0:Orientation"), "1") << Name;
        EXPECT_EQ(InGroups(Result, {"IFD1:"}), TExiftoolTags{}) << Name;
    }
}

// A damaged EXIF block is a warning: the picture is taken as stored, written,
// and its block is not copied.
TEST_F(BatchPhotos, DamagedExifIsAWarningAndThePictureIsTakenAsStored)
{
    // The first directory lies far past the block's end.
    static const char Garbage[] = "Exif\0\0II*\0\xff\xff\xff\x7f" "garbage";
    WriteJpeg(In() / "odd.jpg", {TBytes(Garbage, Garbage + sizeof Garbage - 1), {}});
    const TRun Run = RunBatchProgram("--auto-orient --keep-metadata --width 64 --height 64 --no-center " + Quoted(In()),
                           Root.Path());
    EXPECT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_NE(Run.Err.find("odd.jpg: damaged EXIF data; orientation not applied"), std::string::npos) << Run.Err;
    const TBytes Written = ReadBytes(In() / "jpg" / "odd.jpg");
    EXPECT_EQ(ReadJpegMetadata(Written).Exif, TBytes{});
    const TBitmap B = LoadBitmap(In() / "jpg" / "odd.jpg");
    EXPECT_EQ(B.Width(), 64);
    EXPECT_EQ(B.Height(), 32);
}

// Metadata markers past the first 1000 are skipped with one warning; the
// EXIF block before them is carried over.
TEST_F(BatchPhotos, MarkersPastAThousandAreSkippedWithOneWarning)
{
    const TBytes Bytes = EncodeJpeg(Quarters(), 100, {MakeExif({}), {}});
    // SOI, then the EXIF block's APP1 (a file without a density has no JFIF
    // marker before it).
    ASSERT_EQ(Bytes[3], 0xE1);
    const auto AfterExif = Bytes.begin() + 4 + (long(Bytes[4]) << 8 | Bytes[5]);
    TBytes Many(Bytes.begin(), AfterExif);
    for (int I = 0; I < 5000; ++I)
        Many.insert(Many.end(), {0xFF, 0xE1, 0x00, 0x02});
    Many.insert(Many.end(), AfterExif, Bytes.end());
    WriteBytes(In() / "many.jpg", Many);
    const TRun Run = RunBatchProgram("--keep-metadata " + Quoted(In()), Root.Path());
    EXPECT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_NE(Run.Err.find("many.jpg: more than 1000 metadata markers (APP1, APP2); the rest skipped"),
              std::string::npos)
        << Run.Err;
    EXPECT_FALSE(ReadJpegMetadata(ReadBytes(In() / "jpg" / "many.jpg")).Exif.empty());
}

// A picture smaller than the box keeps its size: in the middle of the box with
// Center, alone without; pictures larger than the box are scaled as before.
TEST_F(BatchPhotos, ShrinkOnlyKeepsASmallPictureItsSize)
{
    WriteJpeg(In() / "small.jpg", {});
    struct TCase {
        const char* Options;
        int Width, Height;
    };
    const TCase Cases[] = {{"--width 200 --height 200", 200, 200},
                           {"--width 200 --height 200 --no-center", 64, 32},
                           {"--width 32 --height 32 --no-center", 32, 16}};
    for (const TCase& C : Cases) {
        ASSERT_EQ(RunBatchProgram(std::string("--shrink-only --bmp --sharpness 0 ") + C.Options + " " + Quoted(In()),
                        Root.Path())
                      .Status,
                  0);
        const TBitmap B = LoadBitmap(In() / "bmp" / "small.bmp");
        EXPECT_EQ(B.Width(), C.Width) << C.Options;
        EXPECT_EQ(B.Height(), C.Height) << C.Options;
        if (C.Width == 200) {
            // The picture's own pixels in the middle, black around them.
            EXPECT_TRUE(Near(QuarterColour(B, false, false), {0, 0, 0}));
            TBitmap Copy = B;
            const uint8_t* P = Copy.ScanLine(100 - 8) + 3 * (100 - 16);
            EXPECT_TRUE(Near({P[0], P[1], P[2]}, Red));
        }
    }
}

// Results into one folder: pictures of two folders with one name meet there,
// which a warning names before the run; the later one's result stays. A
// second run with --skip-existing leaves every result and says so.
TEST_F(BatchPhotos, OutputFolderWarnsOfResultsThatMeetAndSkipsWhatIsDone)
{
    const fs::path Other = Root.Path() / "other";
    fs::create_directories(Other);
    WriteJpeg(In() / "same.jpg", {});
    const TBytes Bytes = EncodeJpeg(Tiny(40, 20), 90);
    std::ofstream(Other / "same.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
    const fs::path Out = Root.Path() / "results" / "deep";
    TRun Run = RunBatchProgram("--output " + Quoted(Out) + " --no-center --width 100 --height 100 " + Quoted(In()) + " " +
                         Quoted(Other),
                     Root.Path());
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_NE(Run.Err.find("warning: " + (Other / "same.jpg").string() + ": writes \"" + (Out / "same.jpg").string() +
                           "\" after " + (In() / "same.jpg").string()),
              std::string::npos)
        << Run.Err;
    EXPECT_FALSE(fs::exists(In() / "jpg"));
    EXPECT_EQ(LoadBitmap(Out / "same.jpg").Width(), 100);
    EXPECT_EQ(LoadBitmap(Out / "same.jpg").Height(), 50);

    const TBytes Before = ReadBytes(Out / "same.jpg");
    Run = RunBatchProgram("--skip-existing --output " + Quoted(Out) + " --width 30 --height 30 " + Quoted(In()) + " " +
                    Quoted(Other),
                Root.Path());
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_EQ(ReadBytes(Out / "same.jpg"), Before);
    EXPECT_NE(Run.Out.find(In().string() + "/same.jpg: skipped, " + (Out / "same.jpg").string() + " is newer"),
              std::string::npos)
        << Run.Out;
    EXPECT_EQ(Run.Err, "") << "nothing written, so no result is replaced";

    // A picture newer than its result is done again.
    fs::last_write_time(Other / "same.jpg", fs::last_write_time(Out / "same.jpg") + std::chrono::seconds(5));
    Run = RunBatchProgram("--skip-existing --output " + Quoted(Out) + " --width 30 --height 30 " + Quoted(In()) + " " +
                    Quoted(Other),
                Root.Path());
    EXPECT_NE(Run.Out.find(Other.string() + "/same.jpg -> "), std::string::npos) << Run.Out;
    EXPECT_EQ(LoadBitmap(Out / "same.jpg").Width(), 30);
}

}  // namespace
