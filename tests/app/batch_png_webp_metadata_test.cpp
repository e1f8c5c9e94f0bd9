// kelvane-batch's photo options on PNG and WebP sources, run as a user runs
// them: --auto-orient turns them by their EXIF orientation, --to-srgb
// converts them from their colour profile, and --keep-metadata carries their
// EXIF block (a camera's maker notes intact), profile, XMP packet, comment and
// density into a JPEG result, as exiftool reads them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/picture.h"
#include "pictures/picture_formats.h"
#include "tests/app/batch_program.h"
#include "tests/support/exiftool.h"
#include "tests/support/corpus.h"
#include "tests/support/file_bytes.h"
#include "tests/support/icc_profiles.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TBitmap LoadBitmap(const fs::path& File)
{
    TPicture Picture;
    LoadPictureFile(Picture, File.string());
    return Picture.Bitmap();
}

class BatchPngWebpMetadata : public testing::Test {
protected:
    BatchPngWebpMetadata() { fs::create_directories(In()); }
    fs::path In() const { return Root.Path() / "in"; }
    // The corpus file Name copied into the input folder as To.
    void Put(const std::string& Name, const std::string& To) const { fs::copy_file(Corpus(Name), In() / To); }
    TRun Run(const std::string& Options) const { return RunBatchProgram(Options + " " + Quoted(In()), Root.Path()); }
    TTempFolder Root;
};

// The result, at the size of the box (no scaling, no filter, no
// sharpening), is the source turned a quarter clockwise, pixel for pixel.
TEST_F(BatchPngWebpMetadata, AutoOrientTurnsOrientationSixUpright)
{
    const char* Files[] = {"png/exif_canon_orient6_ladybird_99x75.png", "png/exif_after_image_data_ladybird_99x75.png",
                           "webp/exif_canon_orient6_ladybird_99x75.webp",
                           "webp/exif_header_orient6_ladybird_99x75.webp"};
    for (size_t I = 0; I < std::size(Files); ++I)
        Put(Files[I], "photo" + std::to_string(I) + fs::path(Files[I]).extension().string());
    const TRun R = Run("--auto-orient --width 75 --height 99 --no-filter --sharpness 0 --bmp");
    ASSERT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Err, "");
    for (size_t I = 0; I < std::size(Files); ++I) {
        SCOPED_TRACE(Files[I]);
        TBitmap Source = LoadBitmap(Corpus(Files[I]));
        TBitmap Got = LoadBitmap(In() / "bmp" / ("photo" + std::to_string(I) + ".bmp"));
        ASSERT_EQ(Got.Width(), 75);
        ASSERT_EQ(Got.Height(), 99);
        int Differ = 0;
        for (int Y = 0; Y < 99; ++Y)
            for (int X = 0; X < 75; ++X)
                Differ += std::memcmp(Got.ScanLine(Y) + 3 * X, Source.ScanLine(74 - X) + 3 * Y, 3) != 0;
        EXPECT_EQ(Differ, 0);
    }
}

// The converted result is Little CMS's conversion of the unconverted one, as
// for a JPEG source.
TEST_F(BatchPngWebpMetadata, ToSrgbConvertsFromTheProfile)
{
    for (const char* File : {"png/icc_adobe_ladybird_99x75.png", "webp/icc_adobe_ladybird_99x75.webp"}) {
        SCOPED_TRACE(File);
        fs::remove_all(In());
        fs::create_directories(In());
        Put(File, fs::path(File).filename().string());
        const fs::path Result = In() / "bmp" / fs::path(File).filename().replace_extension(".bmp");
        const TPictureMetadata Source = ReadPictureMetadata(ReadBytes(Corpus(File)), nullptr);
        ASSERT_EQ(Source.Icc.size(), 568u);
        const std::string Identity = "--width 99 --height 75 --no-filter --sharpness 0 --bmp";
        ASSERT_EQ(Run(Identity).Status, 0);
        const TBytes Unconverted = RgbSamples(Result);
        const TRun Converted = Run("--to-srgb " + Identity);
        ASSERT_EQ(Converted.Status, 0) << Converted.Err;
        EXPECT_EQ(Converted.Err, "");
        const TBytes Got = RgbSamples(Result);
        EXPECT_EQ(Got, LcmsToSrgb(Source.Icc, Unconverted));
        EXPECT_NE(Got, Unconverted);
    }
}

// exiftool reads from each JPEG result every tag of the source's EXIF block
// (the Canon maker notes among them), its XMP, comment and profile, with the
// sizes and the orientation of the written picture.
TEST_F(BatchPngWebpMetadata, KeepMetadataCarriesEverythingIntoAJpegResult)
{
    struct TCase {
        const char* File;
        bool Comment;  // a PNG comment and density
        // An XMP packet the reader takes (ImageMagick's "Raw profile type
        // xmp" text chunk is not one).
        bool Xmp;
    };
    const TCase Cases[] = {{"png/exif_canon_orient6_ladybird_99x75.png", true, true},
                           {"webp/exif_canon_orient6_ladybird_99x75.webp", false, true},
                           {"webp/exif_header_orient6_ladybird_99x75.webp", false, false},
                           {"png/exif_after_image_data_ladybird_99x75.png", false, false}};
    for (size_t I = 0; I < std::size(Cases); ++I)
        Put(Cases[I].File, "photo" + std::to_string(I) + fs::path(Cases[I].File).extension().string());
    const char* Profiled[] = {"png/icc_adobe_ladybird_99x75.png", "webp/icc_adobe_ladybird_99x75.webp"};
    for (const char* File : Profiled)
        Put(File, fs::path(File).parent_path().string() + ".profiled" + fs::path(File).extension().string());
    for (const bool AutoOrient : {false, true}) {
        const TRun R = Run(std::string(AutoOrient ? "--auto-orient " : "") + "--keep-metadata --width 50 --height 50 --no-center");
        ASSERT_EQ(R.Status, 0) << R.Err;
        EXPECT_EQ(R.Err, "");
        // The stored 99 x 75 picture, or the upright 75 x 99 one, made to fit 50 x 50.
        const std::string Width = AutoOrient ? "38" : "50", Height = AutoOrient ? "50" : "38";
        for (size_t I = 0; I < std::size(Cases); ++I) {
            const TCase& C = Cases[I];
            SCOPED_TRACE(std::string(C.File) + (AutoOrient ? " --auto-orient" : ""));
            auto Source = ExiftoolTags(Corpus(C.File));
            auto Result = ExiftoolTags(In() / "jpg" / ("photo" + std::to_string(I) + ".jpg"));
            EXPECT_EQ(Result["File:ImageWidth"], Width);
            EXPECT_EQ(Result["File:ImageHeight"], Height);
            EXPECT_EQ(Result["IFD0:Orientation"], AutoOrient ? "1" : "6");
            EXPECT_EQ(Result["ExifIFD:ExifImageWidth"], Width);
            EXPECT_EQ(Result["ExifIFD:ExifImageHeight"], Height);
            EXPECT_EQ(Result.count("ExifTool:Warning"), 0u) << Result["ExifTool:Warning"];
            size_t MakerNotes = 0;
            for (const auto& [Tag, Value] : Source) {
                const bool Exif = Tag.starts_with("IFD0:") || Tag.starts_with("ExifIFD:") || Tag.starts_with("Canon:");
                if (!Exif || Tag == "IFD0:Orientation" || Tag.starts_with("ExifIFD:ExifImage"))
                    continue;
                MakerNotes += Tag.starts_with("Canon:");
                EXPECT_EQ(Result[Tag], Value) << Tag;
            }
            EXPECT_GT(MakerNotes, 80u);
            EXPECT_EQ(Result["XMP-dc:Title"], C.Xmp ? "Ladybird" : "");
            EXPECT_EQ(Result["XMP-dc:Creator"], C.Xmp ? "A. Photographer" : "");
            EXPECT_EQ(Result["File:Comment"], C.Comment ? "Taken at dawn" : "");
            // A density gives a JFIF marker; an EXIF block without one stands
            // first, with no JFIF marker, as a camera writes it.
            EXPECT_EQ(Result["JFIF:XResolution"], C.Comment ? "30" : "");
            EXPECT_EQ(Result["JFIF:ResolutionUnit"], C.Comment ? "2" : "");
        }
        for (const char* File : Profiled) {
            const fs::path Result = In() / "jpg" / (fs::path(File).parent_path().string() + ".profiled.jpg");
            EXPECT_EQ(ReadJpegMetadata(ReadBytes(Result)).Icc, ReadPictureMetadata(ReadBytes(Corpus(File)), nullptr).Icc)
                << File;
        }
    }
}

}  // namespace
