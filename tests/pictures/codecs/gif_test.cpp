// The GIF reader, through loading as the program loads a file: pixels equal
// ImageMagick's decode, the palette stays 8-bit, transparency and the screen
// around the first picture show the background colour, damaged files give
// what arrived or an error in words, and files made to cost give way early.
#include <gtest/gtest.h>

#include <string>

#include "codec_test_support.h"
#include "pictures/errors.h"
#include "pictures/gif/gif_palette.h"
#include "pictures/picture.h"
#include "pictures/picture_file.h"
#include "pixel/errors.h"
#include "tests/support/gif_bytes.h"

namespace {

using namespace codec_test;
using gif_bytes::TBytes;

// Bytes written to Name in Folder and loaded from there.
TLoaded LoadBytes(const TTempFolder& Folder, const std::string& Name, const TBytes& Bytes,
                  uint32_t Background = DefaultBackground)
{
    // The file is written under Name because the loader looks at the name's extension, as the test
    // at 797 shows.
    WriteBytes(Folder / Name, Bytes);
    return Load(Folder / Name, Background);
}

// Gives the EError message, or "loaded" when loading succeeds, so each case is a single string
// comparison.
std::string LoadError(const TTempFolder& Folder, const std::string& Name, const TBytes& Bytes)
{
    try {
        LoadBytes(Folder, Name, Bytes);
    } catch (const EError& E) {
        return E.what();
    }
    return "loaded";
}

// The Width x Height part of Ppm from (Left, Top).
std::vector<uint8_t> Crop(const TNetpbm& Ppm, int Left, int Top, int Width, int Height)
{
    // PPM rows are packed at three bytes per pixel, so the part's row Y starts at 3 * (Y * Width +
    // Left). For example, Left 12 and Top 9 on a 40-wide picture start at 1116.
    std::vector<uint8_t> Part;
    for (int Y = Top; Y < Top + Height; ++Y) {
        const auto Row = Ppm.Samples.begin() + 3 * (ptrdiff_t(Y) * Ppm.Width + Left);
        Part.insert(Part.end(), Row, Row + 3 * Width);
    }
    return Part;
}

// Row Y of 24-bit pixels as Rgb gives them.
std::vector<uint8_t> RowOf(const std::vector<uint8_t>& Rgb, int Width, int Y)
{
    const auto Start = Rgb.begin() + 3 * ptrdiff_t(Y) * Width;
    return {Start, Start + 3 * Width};
}

// Rows that were never decoded are expected to show as these white pixels under the default
// background.
std::vector<uint8_t> White(int Pixels)
{
    return std::vector<uint8_t>(size_t(Pixels) * 3, 255);
}

// Every case must load as 8 bits per pixel with the reference's size and pixels. A warning is
// expected only where the case names one.
TEST(GifReader, LoadsAs8BitPaletteWithTheReferencePixels)
{
    const struct {
        const char* File;
        uint32_t Background;
        const char* Reference;
        const char* Warning;
    } Cases[] = {
        {"gif/still_ladybird_99x75.gif", DefaultBackground, "gif/ref/still_ladybird_99x75.ppm", nullptr},
        {"gif/interlaced_ladybird_99x75.gif", DefaultBackground, "gif/ref/still_ladybird_99x75.ppm", nullptr},
        {"gif/transparent_garden_96x60.gif", DefaultBackground, "gif/ref/transparent_garden_96x60_white.ppm", nullptr},
        {"gif/transparent_garden_96x60.gif", 0x336699, "gif/ref/transparent_garden_96x60_336699.ppm", nullptr},
        // A picture of 20x12 at (12, 9) on a screen of 40x30.
        {"gif/offset_yellowflower_40x30.gif", DefaultBackground, "gif/ref/offset_yellowflower_40x30_white.ppm",
         nullptr},
        {"gif/offset_yellowflower_40x30.gif", 0x336699, "gif/ref/offset_yellowflower_40x30_336699.ppm", nullptr},
        {"gif/animated_ladybird_32x24.gif", DefaultBackground, "gif/ref/animated_ladybird_32x24_frame0.ppm",
         "The GIF file is animated: only its first frame is shown, 2 frames left out"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.File) + " over " + std::to_string(C.Background));
        TLoaded Loaded = Load(Corpus(C.File), C.Background);
        const TNetpbm Ref = ReadNetpbm(Corpus(C.Reference));
        EXPECT_EQ(Loaded.Bitmap().Width(), Ref.Width);
        EXPECT_EQ(Loaded.Bitmap().Height(), Ref.Height);
        EXPECT_EQ(Loaded.Bitmap().BitsPerPixel(), 8);
        EXPECT_TRUE(Rgb(Loaded.Bitmap()) == Ref.Samples);
        EXPECT_EQ(Loaded.Warnings, C.Warning ? std::vector<std::string>{C.Warning} : std::vector<std::string>{});
    }
}

TEST(GifReader, TakesTheFilesTableAndShowsTheTransparentEntryInTheBackground)
{
    // The global table of 32 colours (flags 0xF4) follows the 13-byte head;
    // the graphic control extension marks entry 29 transparent.
    const TBytes File = ReadBytes(Corpus("gif/transparent_garden_96x60.gif"));
    TLoaded Loaded = Load(Corpus("gif/transparent_garden_96x60.gif"), 0x336699);
    const std::vector<TRGBQuad>& Table = Loaded.Bitmap().ColorTable();
    ASSERT_EQ(Table.size(), 32u);
    for (size_t I = 0; I < 32; ++I) {
        SCOPED_TRACE(I);
        // Table entries are blue, green, red, reserved, while the file stores red, green, blue
        // triplets from offset 13. Entry 29 becomes the background 0x336699: blue 0x99, green
        // 0x66, red 0x33.
        const TRGBQuad Expected = I == 29 ? TRGBQuad{0x99, 0x66, 0x33, 0}
                                          : TRGBQuad{File[13 + 3 * I + 2], File[13 + 3 * I + 1], File[13 + 3 * I], 0};
        EXPECT_EQ(Table[I], Expected);
    }
}

TEST(GifPalette, TheBackgroundTakesTheTransparentEntryOrAFreeOneOrTheNearestColour)
{
    // Colours of gray I * 10 for entry I.
    const auto Grays = [](int Count) {
        std::vector<GifColorType> Colors;
        for (int I = 0; I < Count; ++I)
            Colors.push_back({uint8_t(I * 10 % 256), uint8_t(I * 10 % 256), uint8_t(I * 10 % 256)});
        return Colors;
    };
    // Marks the listed indexes used or, with All set, marks every index used except the listed
    // ones.
    const auto UsedOf = [](std::initializer_list<int> Indexes, bool All = false) {
        std::array<bool, 256> Used{};
        Used.fill(All);
        for (int I : Indexes)
            Used[size_t(I)] = !All;
        return Used;
    };
    const uint32_t Red = 0xFF0000;
    // 0xFF0000 is red, which in blue-green-red order is {0, 0, 255, 0}.
    const TRGBQuad RedQuad{0, 0, 255, 0};
    // With no transparent entry, the background takes the first entry past the table and the table
    // grows by one. Used indexes past the table grow it further with black entries, so {0, 5} on 4
    // colours gives 6 entries with the background at 4. A full table uses its free entry. With
    // Fill off, no entry is chosen.
    const struct {
        const char* Name;
        std::vector<GifColorType> Colors;
        std::array<bool, 256> Used;
        std::optional<int> Transparent;
        bool Fill;
        std::optional<uint8_t> Background;
        size_t TableSize;
    } Cases[] = {
        {"transparent entry", Grays(4), UsedOf({0, 1, 2}), 2, false, 2, 4},
        {"first entry past the table", Grays(4), UsedOf({0, 1, 2, 3}), std::nullopt, true, 4, 5},
        {"an index past the table is black", Grays(4), UsedOf({0, 5}), std::nullopt, true, 4, 6},
        {"the unused entry of a full table", Grays(256), UsedOf({7}, true), std::nullopt, true, 7, 256},
        {"nothing to fill", Grays(4), UsedOf({0, 1}), std::nullopt, false, std::nullopt, 4},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TGifPalette Palette = MakeGifPalette(C.Colors, C.Used, C.Transparent, C.Fill, Red);
        EXPECT_EQ(Palette.Background, C.Background);
        ASSERT_EQ(Palette.Table.size(), C.TableSize);
        for (size_t I = 0; I < C.TableSize; ++I) {
            // Expected entries: the background is red, entries past the given colours are black,
            // and the rest are their gray.
            const uint8_t V = I < C.Colors.size() ? C.Colors[I].Red : 0;
            EXPECT_EQ(Palette.Table[I], (Palette.Background == I ? RedQuad : TRGBQuad{V, V, V, 0})) << I;
        }
    }
    // All 256 entries in use: the table's colour nearest to the background
    // shows it, the table unchanged.
    std::vector<GifColorType> Colors = Grays(256);
    // (250, 10, 0) is the table colour nearest red. It becomes the background, but its entry keeps
    // its own colour, not red.
    Colors[200] = {250, 10, 0};
    const TGifPalette Full = MakeGifPalette(Colors, UsedOf({}, true), std::nullopt, true, Red);
    EXPECT_EQ(Full.Background, 200);
    EXPECT_EQ(Full.Table[200], (TRGBQuad{0, 10, 250, 0}));
}

TEST(GifReader, ABmpResultKeepsThePalette)
{
    TTempFolder Folder;
    TLoaded Loaded = Load(Corpus("gif/offset_yellowflower_40x30.gif"), 0x336699);
    // Saving as BMP and loading again must keep the 8-bit palette unchanged.
    Loaded.Picture.SaveToFile(Folder / "result.bmp");
    TLoaded Again = Load(Folder / "result.bmp");
    EXPECT_EQ(Again.Bitmap().BitsPerPixel(), 8);
    EXPECT_EQ(Again.Bitmap().ColorTable(), Loaded.Bitmap().ColorTable());
    EXPECT_TRUE(Rgb(Again.Bitmap()) == ReadNetpbm(Corpus("gif/ref/offset_yellowflower_40x30_336699.ppm")).Samples);
}

TEST(GifReader, APictureBeyondTheScreenIsCutAndAnEmptyScreenTakesThePicturesSize)
{
    TTempFolder Folder;
    const TNetpbm Ref = ReadNetpbm(Corpus("gif/ref/offset_yellowflower_40x30_white.ppm"));
    TBytes File = ReadBytes(Corpus("gif/offset_yellowflower_40x30.gif"));
    // Offsets 6 and 8 hold the screen's width and height as little-endian words. A 24x15 screen
    // cuts the 20x12 picture at (12, 9), so the result is the reference's top-left 24x15.
    gif_bytes::PutWord(File, 6, 24);
    gif_bytes::PutWord(File, 8, 15);
    TLoaded Cut = LoadBytes(Folder, "cut.gif", File);
    EXPECT_EQ(Cut.Bitmap().Width(), 24);
    EXPECT_EQ(Cut.Bitmap().Height(), 15);
    EXPECT_TRUE(Rgb(Cut.Bitmap()) == Crop(Ref, 0, 0, 24, 15));
    EXPECT_EQ(TPictureFile(Folder / "cut.gif").ClaimedExtent()->Width, 24);

    // A 0x0 screen makes the bitmap the picture's own 20x12, without its offset, which is the
    // reference's part from (12, 9).
    gif_bytes::PutWord(File, 6, 0);
    gif_bytes::PutWord(File, 8, 0);
    TLoaded Own = LoadBytes(Folder, "own.gif", File);
    EXPECT_TRUE(Rgb(Own.Bitmap()) == Crop(Ref, 12, 9, 20, 12));
    const std::optional<TPictureExtent> Claimed = TPictureFile(Folder / "own.gif").ClaimedExtent();
    ASSERT_TRUE(Claimed);
    EXPECT_EQ(Claimed->Width, 20);
    EXPECT_EQ(Claimed->Height, 12);
}

TEST(GifReader, WithoutAColourTableTheIndexesShowAsAGrayRamp)
{
    TTempFolder Folder;
    // The file's 16-entry global table taken out; its pixels use indexes up
    // to 13 (of a ramp of 16 grays), and the screen around them takes
    // entry 16, past the ramp.
    TBytes File = ReadBytes(Corpus("gif/offset_yellowflower_40x30.gif"));
    // In flags byte 0xF3 the top bit marks a global table, and the low three bits, 3, give 2^(3+1)
    // = 16 entries, or 48 bytes. Byte 0x73 clears the flag, and the 48 bytes are erased.
    ASSERT_EQ(File[10], 0xF3);
    File[10] = 0x73;
    File.erase(File.begin() + 13, File.begin() + 13 + 48);
    TLoaded Indexed = Load(Corpus("gif/offset_yellowflower_40x30.gif"));
    TLoaded Gray = LoadBytes(Folder, "gray.gif", File);
    const TBitmap& Bitmap = Gray.Bitmap();
    ASSERT_EQ(Bitmap.ColorTable().size(), 17u);
    for (int I = 0; I < 16; ++I) {
        // Spreads indexes 0 to 15 over 0 to 255, rounding to nearest. For example, I = 1 gives
        // (255 + 7) / 15 = 17.
        const uint8_t V = uint8_t((I * 255 + 7) / 15);
        EXPECT_EQ(Bitmap.ColorTable()[size_t(I)], (TRGBQuad{V, V, V, 0}));
    }
    EXPECT_EQ(Bitmap.ColorTable()[16], (TRGBQuad{255, 255, 255, 0}));
    // The indexes must equal those of the file with its table; only the colours differ.
    for (int Y = 0; Y < Bitmap.Height(); ++Y)
        for (int X = 0; X < Bitmap.Width(); ++X)
            ASSERT_EQ(Bitmap.ScanLine(Y)[X], Indexed.Bitmap().ScanLine(Y)[X]);
}

TEST(GifReader, GifDataUnderAnotherNameIsReadWithAWarning)
{
    TTempFolder Folder;
    const TBytes File = ReadBytes(Corpus("gif/still_ladybird_99x75.gif"));
    const std::vector<uint8_t> Ref = ReadNetpbm(Corpus("gif/ref/still_ladybird_99x75.ppm")).Samples;
    // The warning names the extension in lower case, even for PICTURE.PCX.
    const std::pair<const char*, const char*> Names[] = {
        {"picture.jpg", "GIF data under a .jpg name; read as GIF"},
        {"picture.bmp", "GIF data under a .bmp name; read as GIF"},
        {"PICTURE.PCX", "GIF data under a .pcx name; read as GIF"},
    };
    for (const auto& [Name, Warning] : Names) {
        SCOPED_TRACE(Name);
        TLoaded Loaded = LoadBytes(Folder, Name, File);
        EXPECT_TRUE(Rgb(Loaded.Bitmap()) == Ref);
        EXPECT_EQ(Loaded.Warnings, std::vector<std::string>{Warning});
        const std::optional<TPictureExtent> Claimed = TPictureFile(Folder / Name).ClaimedExtent();
        ASSERT_TRUE(Claimed);
        EXPECT_EQ(Claimed->Width, 99);
        EXPECT_EQ(Claimed->Height, 75);
    }
}

TEST(GifReader, ACutFileShowsTheRowsThatArrivedWithAWarning)
{
    TTempFolder Folder;
    const std::vector<uint8_t> Ref = ReadNetpbm(Corpus("gif/ref/still_ladybird_99x75.ppm")).Samples;
    TBytes Still = ReadBytes(Corpus("gif/still_ladybird_99x75.gif"));
    Still.resize(Still.size() / 2);
    TLoaded Cut = LoadBytes(Folder, "cut.gif", Still);
    ASSERT_EQ(Cut.Warnings.size(), 1u);
    const std::string& Warning = Cut.Warnings[0];
    EXPECT_EQ(Warning.rfind("The GIF data is damaged (the file ends early): ", 0), 0u) << Warning;
    // The warning ends with the number of rows decoded, read after "): ". The bounds are loose
    // because a half-cut file's row count depends on its compression.
    const int Rows = std::stoi(Warning.substr(Warning.find("): ") + 3));
    EXPECT_GT(Rows, 10);
    EXPECT_LT(Rows, 75);
    const std::vector<uint8_t> Pixels = Rgb(Cut.Bitmap());
    for (int Y = 0; Y < 75; ++Y) {
        SCOPED_TRACE(Y);
        EXPECT_TRUE(RowOf(Pixels, 99, Y) == (Y < Rows ? RowOf(Ref, 99, Y) : White(99)));
    }

    // An interlaced file cut after its first passes: every other row, the
    // ones stored first, has come; the odd rows, stored last, have not.
    TBytes Interlaced = ReadBytes(Corpus("gif/interlaced_ladybird_99x75.gif"));
    // Interlaced GIFs store rows 0, 8, 16… first, then rows 4, 12…, then rows 2, 6…, and the odd
    // rows last. A cut at 60% must fall in the last pass, so exactly the even rows arrive.
    Interlaced.resize(Interlaced.size() * 6 / 10);
    const std::vector<uint8_t> Passes = Rgb(LoadBytes(Folder, "passes.gif", Interlaced).Bitmap());
    for (int Y = 0; Y < 75; ++Y) {
        SCOPED_TRACE(Y);
        EXPECT_TRUE(RowOf(Passes, 99, Y) == (Y % 2 == 0 ? RowOf(Ref, 99, Y) : White(99)));
    }
}

TEST(GifReader, DamagedFilesFailWithTheCauseInWords)
{
    TTempFolder Folder;
    const TBytes Still = ReadBytes(Corpus("gif/still_ladybird_99x75.gif"));
    // The head (13 bytes), the table of 256 colours, then a graphic control
    // extension (8 bytes) and the picture's descriptor (10 bytes) with the
    // code size after it.
    const size_t CodeSizeAt = 13 + 768 + 8 + 10;
    ASSERT_EQ(Still[CodeSizeAt - 10], 0x2C);
    TBytes NotGif = Still;
    NotGif[0] = 'J';
    TBytes CodeSize1 = Still, CodeSize12 = Still;
    CodeSize1[CodeSizeAt] = 1;
    CodeSize12[CodeSizeAt] = 12;
    // Only the trailer 0x3B follows the head, so there is no picture block.
    TBytes NoPicture = gif_bytes::Head(10, 10);
    NoPicture.push_back(0x3B);
    TBytes Unknown = gif_bytes::Head(10, 10);
    // 0x00 where a block's introducer is expected is of no known kind.
    Unknown.push_back(0x00);
    TBytes Empty = gif_bytes::Head(10, 10);
    for (const TBytes& Part : {gif_bytes::Descriptor(0, 0, 0, 0), gif_bytes::OnePixelData()})
        Empty.insert(Empty.end(), Part.begin(), Part.end());
    // A 0x0 picture on a screen of width 0 leaves no pixels at all.
    gif_bytes::PutWord(Empty, 6, 0);
    // A cut inside the 768-byte global table is reported as being within the screen descriptor
    // too.
    const struct {
        const char* Name;
        TBytes Bytes;
        const char* Message;
    } Cases[] = {
        {"not GIF", NotGif, "The GIF data is damaged: it is not GIF data"},
        {"cut in the screen descriptor", TBytes(Still.begin(), Still.begin() + 10),
         "The GIF data is damaged: the file ends within its screen descriptor"},
        {"cut in the global table", TBytes(Still.begin(), Still.begin() + 400),
         "The GIF data is damaged: the file ends within its screen descriptor"},
        {"cut after the code size", TBytes(Still.begin(), Still.begin() + long(CodeSizeAt) + 1),
         "The GIF data is damaged: the file ends early"},
        {"code size 1", CodeSize1, "The GIF data is damaged: a picture's code size is 1, below the least of 2"},
        {"code size 12", CodeSize12, "The GIF data is damaged: a picture's code size is 12, above the most of 8"},
        {"trailer only", NoPicture, "The GIF file holds no picture"},
        {"unknown block", Unknown, "The GIF data is damaged: it holds a block of an unknown kind"},
        {"no pixels", Empty, "The GIF file's picture has no pixels"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(LoadError(Folder, "damaged.gif", C.Bytes), C.Message);
    }
}

TEST(GifReader, FilesMadeToCostGiveWayEarly)
{
    TTempFolder Folder;
    // A screen of 65535x65535 in 31 bytes: refused from its head, unread.
    TBytes Huge = gif_bytes::Head(65535, 65535);
    const TBytes Descriptor = gif_bytes::Descriptor(0, 0, 65535, 65535);
    Huge.insert(Huge.end(), Descriptor.begin(), Descriptor.end());
    // Refused from the head alone, so ClaimedExtent also gives no size, as in the claimed-extent
    // tests.
    EXPECT_EQ(LoadError(Folder, "huge.gif", Huge).rfind("A picture of 65535x65535 pixels", 0), 0u);
    EXPECT_FALSE(TPictureFile(Folder / "huge.gif").ClaimedExtent());

    // 1000x1000 pixels coded as 1 MB of clear codes, which give no pixel:
    // refused once the data passes what the first rows can need.
    TBytes Clears = gif_bytes::Head(1000, 1000);
    for (const TBytes& Part : {gif_bytes::Descriptor(0, 0, 1000, 1000), gif_bytes::ClearCodes(1 << 20)})
        Clears.insert(Clears.end(), Part.begin(), Part.end());
    // Clear codes produce no pixels, so the data outruns what the rows could need and loading
    // fails.
    EXPECT_EQ(LoadError(Folder, "clears.gif", Clears),
              "The GIF data is damaged: a picture holds far more compressed data than its pixels can need");

    // A clear code before each pixel: the rows read up to the limit.
    TBytes Cleared = gif_bytes::Head(2000, 1000);
    for (const TBytes& Part : {gif_bytes::Descriptor(0, 0, 2000, 1000), gif_bytes::ClearBeforeEachPixel(2000 * 1000)})
        Cleared.insert(Cleared.end(), Part.begin(), Part.end());
    // This one loads with a warning rather than failing. 524288 clears at 2000 pixels a row gives
    // 262 rows, which the prefix "26" matches.
    const std::vector<std::string> Stopped = LoadBytes(Folder, "cleared.gif", Cleared).Warnings;
    ASSERT_EQ(Stopped.size(), 1u);
    EXPECT_EQ(Stopped[0].rfind("The GIF data is damaged (a picture's data starts its code table over more than "
                               "524288 times): 26",
                               0),
              0u)
        << Stopped[0];

    // The longest runs LZW codes, 3000x3000 pixels in 3 KB, cut in half.
    TBytes Runs = gif_bytes::Head(3000, 3000);
    for (const TBytes& Part : {gif_bytes::Descriptor(0, 0, 3000, 3000), gif_bytes::LongestRuns(3000 * 3000)})
        Runs.insert(Runs.end(), Part.begin(), Part.end());
    // The whole file loads without warnings; the cut half loads with one "ends early" warning
    // rather than an error.
    EXPECT_TRUE(LoadBytes(Folder, "runs.gif", Runs).Warnings.empty());
    Runs.resize(Runs.size() / 2);
    const std::vector<std::string> Cut = LoadBytes(Folder, "runs.gif", Runs).Warnings;
    ASSERT_EQ(Cut.size(), 1u);
    EXPECT_NE(Cut[0].find("the file ends early"), std::string::npos);

    // Frames past the first are counted, up to 100000.
    EXPECT_EQ(
        LoadBytes(Folder, "frames.gif", gif_bytes::Frames(20000)).Warnings,
        std::vector<std::string>{"The GIF file is animated: only its first frame is shown, 19999 frames left out"});
    EXPECT_EQ(LoadBytes(Folder, "more.gif", gif_bytes::Frames(100002)).Warnings,
              std::vector<std::string>{
                  "The GIF file is animated: only its first frame is shown, 100000 or more frames left out"});
}

}  // namespace
