// The BMP reader on small hand-made files: run-length codes, where the pixels
// start, and headers that do not hold.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/bitmap_rows.h"
#include "pictures/errors.h"
#include "pictures/stream.h"

namespace {

void Put(std::vector<uint8_t>& Bytes, uint32_t Value, int Size)
{
    for (int I = 0; I < Size; ++I)
        Bytes.push_back(uint8_t(Value >> (8 * I)));
}

struct TFile {
    int32_t Width = 4;
    int32_t Height = 2;
    uint16_t Bits = 8;
    uint32_t Compression = 0;
    uint32_t ClrUsed = 0;
    uint32_t HeaderSize = 40;
    std::vector<uint8_t> Table;  // bytes as stored
    std::vector<uint8_t> Pixels;
    int64_t OffBits = -1;  // -1: right after the table

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> B = {'B', 'M'};
        const size_t After = 14 + HeaderSize + Table.size();
        Put(B, uint32_t(After + Pixels.size()), 4);
        Put(B, 0, 4);
        Put(B, uint32_t(OffBits < 0 ? After : size_t(OffBits)), 4);
        Put(B, HeaderSize, 4);
        Put(B, uint32_t(Width), 4);
        Put(B, uint32_t(Height), 4);
        Put(B, 1, 2);
        Put(B, Bits, 2);
        Put(B, Compression, 4);
        Put(B, 0, 4);  // biSizeImage
        Put(B, 0, 4);
        Put(B, 0, 4);
        Put(B, ClrUsed, 4);
        Put(B, 0, 4);
        B.resize(14 + HeaderSize);
        B.insert(B.end(), Table.begin(), Table.end());
        B.insert(B.end(), Pixels.begin(), Pixels.end());
        return B;
    }
};

// A table whose entry i is the gray i.
std::vector<uint8_t> GrayTable(int Entries)
{
    std::vector<uint8_t> T;
    for (int I = 0; I < Entries; ++I)
        T.insert(T.end(), {uint8_t(I), uint8_t(I), uint8_t(I), 0});
    return T;
}

TBitmap Read(const std::vector<uint8_t>& Bytes, size_t From = 0)
{
    TStream Stream(Bytes);
    Stream.Seek(From);
    TBitmap B;
    B.LoadFromStream(Stream);
    return B;
}

// The picture as gray levels (the blue channel), top row first.
std::vector<std::vector<int>> Grays(const TBitmap& B)
{
    std::vector<std::vector<int>> Rows;
    std::vector<TPixel> Line(size_t(B.Width()));
    for (int Y = 0; Y < B.Height(); ++Y) {
        TBitmapRows(B).ReadRow(Y, Line.data());
        Rows.emplace_back();
        for (const TPixel& P : Line)
            Rows.back().push_back(P.B);
    }
    return Rows;
}

std::string ErrorOf(const std::vector<uint8_t>& Bytes)
{
    try {
        Read(Bytes);
    } catch (const EError& E) {
        return E.what();
    }
    return "";
}

// Run-length pictures come out as 24-bit bitmaps without a table.
TEST(BmpReader, ExpandsRunLengthCodes)
{
    struct Case {
        const char* Name;
        int32_t Width, Height;
        uint16_t Bits;
        uint32_t Compression;
        std::vector<uint8_t> Pixels;
        std::vector<std::vector<int>> Grays;
    };
    const Case Cases[] = {
        {"8 bits", 5, 3, 8, 1,
         {
             3, 10, 0, 3, 20, 21, 22, 0,  // bottom row: a run of 3, 3 literal indices and a pad byte
             0, 0,                        // end of line
             0, 2, 2, 1,                  // move 2 right, 1 up: to the top row
             9, 30,                       // a run past the right edge is cut off
             0, 1,                        // end of picture
             1, 99,                       // never read
         },
         {{0, 0, 30, 30, 30}, {0, 0, 0, 0, 0}, {10, 10, 10, 20, 21}}},
        {"4 bits", 7, 1, 4, 2,
         {3, 0x12, 0, 3, 0x45, 0x60, 1, 0xF0},  // run 1 2 1, literal 4 5 6 + pad, run 15
         {{1, 2, 1, 4, 5, 6, 15}}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TFile F;
        F.Width = C.Width;
        F.Height = C.Height;
        F.Bits = C.Bits;
        F.Compression = C.Compression;
        F.Table = GrayTable(1 << C.Bits);
        F.Pixels = C.Pixels;
        const TBitmap B = Read(F.Bytes());
        EXPECT_EQ(B.BitsPerPixel(), 24);
        EXPECT_TRUE(B.ColorTable().empty());
        EXPECT_EQ(Grays(B), C.Grays);
    }
}

TEST(BmpReader, RunLengthDataThatEndsEarlyOrPointsOutsideLeavesBlack)
{
    TFile F;
    F.Width = 3;
    F.Height = 2;
    F.Compression = 1;
    F.Table = GrayTable(256);
    for (const std::vector<uint8_t>& Pixels : std::vector<std::vector<uint8_t>>{
             {2, 7, 0},                  // ends inside a code
             {0, 2, 255, 255, 2, 7},     // moves out of the picture
             {0, 9, 1, 2},               // literal group longer than the data
             {0, 0, 0, 0, 0, 0, 5, 5},   // more rows than the picture has
         }) {
        F.Pixels = Pixels;
        const auto G = Grays(Read(F.Bytes()));
        EXPECT_EQ(G[0], (std::vector<int>{0, 0, 0}));
    }
}

TEST(BmpReader, PixelsStartAtTheFileHeadersOffsetWhenItLiesPastTheTable)
{
    TFile F;
    F.Width = 2;
    F.Height = 1;
    F.ClrUsed = 3;
    F.Table = GrayTable(3);
    F.Pixels = {9, 9, 9, 9, 1, 2, 0, 0};
    F.OffBits = 14 + 40 + 12 + 4;
    EXPECT_EQ(Grays(Read(F.Bytes()))[0], (std::vector<int>{1, 2}));
    // An offset into the headers or past the end of the file is not used.
    for (int64_t Wrong : {int64_t(20), int64_t(10000)}) {
        F.OffBits = Wrong;
        EXPECT_EQ(Grays(Read(F.Bytes()))[0], (std::vector<int>{0, 0}));  // indices 9: past the table
    }
}

TEST(BmpReader, AnImpliedTableEndsWhereThePixelsBegin)
{
    TFile F;
    F.Width = 2;
    F.Height = 1;
    F.Table = GrayTable(2);  // 8 bits imply 256 entries; the file holds 2
    F.Pixels = {1, 0, 0, 0};
    const TBitmap B = Read(F.Bytes());
    EXPECT_EQ(B.ColorTable().size(), 2u);
    EXPECT_EQ(Grays(B)[0], (std::vector<int>{1, 0}));
}

TEST(BmpReader, ReadsFromTheStreamsPosition)
{
    TFile F;
    F.Width = 1;
    F.Height = 1;
    F.Bits = 24;
    F.Pixels = {5, 6, 7, 0};
    std::vector<uint8_t> Bytes = {1, 2, 3};
    const std::vector<uint8_t> File = F.Bytes();
    Bytes.insert(Bytes.end(), File.begin(), File.end());
    EXPECT_EQ(Grays(Read(Bytes, 3))[0], (std::vector<int>{5}));
}

TEST(BmpReader, AnEmptyStreamGivesAnEmptyBitmap)
{
    TFile F;
    F.Table = GrayTable(256);
    F.Pixels = std::vector<uint8_t>(8, 1);
    TBitmap B = Read(F.Bytes());
    TStream Empty;
    B.LoadFromStream(Empty);
    EXPECT_TRUE(B.Empty());
    EXPECT_EQ(B.Width(), 0);
}

TEST(BmpReader, AShortFileGivesTheRowsItHolds)
{
    TFile F;
    F.Width = 1;
    F.Height = 3;
    F.Table = GrayTable(256);
    F.Pixels = {7, 0, 0, 0, 8};
    EXPECT_EQ(Grays(Read(F.Bytes())), (std::vector<std::vector<int>>{{0}, {8}, {7}}));
}

TEST(BmpReader, RefusesHeadersThatDoNotHold)
{
    auto With = [](auto Change) {
        TFile F;
        F.Table = GrayTable(256);
        F.Pixels = std::vector<uint8_t>(8);
        Change(F);
        return F.Bytes();
    };
    const std::string NotValid = "Bitmap image is not valid";
    const std::string ReadError = "Stream read error";
    EXPECT_EQ(ErrorOf(With([](TFile& F) { F.Width = 0; })), NotValid);
    EXPECT_EQ(ErrorOf(With([](TFile& F) { F.Height = 0; })), NotValid);
    EXPECT_EQ(ErrorOf(With([](TFile& F) { F.Height = INT32_MIN; })), NotValid);
    EXPECT_EQ(ErrorOf(With([](TFile& F) { F.Bits = 2; })), NotValid);
    EXPECT_EQ(ErrorOf(With([](TFile& F) { F.Compression = 2; })), NotValid);  // run-length 4 with 8 bits
    EXPECT_EQ(ErrorOf(With([](TFile& F) { F.Compression = 3; })), NotValid);  // masks with 8 bits
    EXPECT_EQ(ErrorOf(With([](TFile& F) { F.Compression = 4; })), NotValid);
    EXPECT_EQ(ErrorOf(With([](TFile& F) { F.HeaderSize = 8; })), NotValid);
    EXPECT_EQ(ErrorOf(With([](TFile& F) { F.ClrUsed = 0x40000000; })), ReadError);
    std::vector<uint8_t> HugeHeader = With([](TFile&) {});
    HugeHeader[14] = HugeHeader[15] = HugeHeader[16] = HugeHeader[17] = 0xFF;
    EXPECT_EQ(ErrorOf(HugeHeader), ReadError);
    const std::vector<uint8_t> Whole = With([](TFile&) {});
    for (size_t Cut : {size_t(1), size_t(13), size_t(20), size_t(53)})
        EXPECT_EQ(ErrorOf(std::vector<uint8_t>(Whole.begin(), Whole.begin() + long(Cut))), ReadError) << Cut;
    EXPECT_EQ(ErrorOf(With([](TFile& F) {
                  F.Width = 100000;
                  F.Height = 100000;
              })).rfind("A picture of 100000x100000 pixels", 0),
              0u);
}

// A header may not claim a picture far larger than its data could fill:
// uncompressed rows may lack as many bytes as are present, or 64 KiB whatever
// is present, and run-length data may give no more pixels than runs of 255
// for every two of its bytes. Beyond that the picture is refused before any
// memory is set aside for it; up to there the rows missing stay entry 0.
TEST(BmpReader, RefusesPicturesTheirDataCannotFill)
{
    struct Case {
        const char* Name;
        int32_t Width, Height;
        uint16_t Bits;
        uint32_t Compression;
        size_t Data;  // bytes of pixel data present
        bool Loads;
    };
    const Case Cases[] = {
        {"half the rows present", 400, 400, 24, 0, 240000, true},
        {"one byte less than half", 400, 400, 24, 0, 239999, false},
        {"64 KiB missing, none present", 256, 256, 8, 0, 0, true},
        {"64 KiB and 128 bytes missing, 128 present", 256, 257, 8, 0, 128, false},
        {"64 KiB missing, 256 present", 256, 257, 8, 0, 256, true},
        {"two runs of 255", 255, 2, 8, 1, 4, true},
        {"a pixel more than two runs", 511, 1, 8, 1, 4, false},
        {"a byte short of a second run", 256, 1, 8, 1, 3, false},
        {"two runs of 255 four-bit pixels", 510, 1, 4, 2, 4, true},
        {"no run", 1, 1, 4, 2, 1, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TFile F;
        F.Width = C.Width;
        F.Height = C.Height;
        F.Bits = C.Bits;
        F.Compression = C.Compression;
        if (C.Bits <= 8)
            F.Table = GrayTable(1 << C.Bits);
        // Runs of 255 pixels of index 1 for run-length data.
        F.Pixels.resize(C.Data);
        for (size_t I = 0; C.Compression != 0 && I < C.Data; ++I)
            F.Pixels[I] = I % 2 == 0 ? 255 : 1;
        if (C.Loads) {
            const TBitmap B = Read(F.Bytes());
            EXPECT_EQ(B.Width(), C.Width);
            EXPECT_EQ(B.Height(), C.Height);
        } else {
            EXPECT_EQ(ErrorOf(F.Bytes()), "Bitmap image is not valid");
        }
    }
}

TEST(BmpReader, SixteenBitMasksFollowTheShortHeader)
{
    TFile F;
    F.Width = 1;
    F.Height = 1;
    F.Bits = 16;
    F.Compression = 3;
    F.Table = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0x00, 0, 0};  // 5-6-5
    F.Pixels = {0x1F, 0xF8, 0, 0};                                     // red and blue full
    const TBitmap B = Read(F.Bytes());
    EXPECT_TRUE(B.HasMasks());
    EXPECT_EQ(B.Masks(), (TColorMasks{0xF800, 0x07E0, 0x001F}));
    std::vector<TPixel> Line(1);
    TBitmapRows(B).ReadRow(0, Line.data());
    EXPECT_EQ(Line[0], (TPixel{255, 0, 255}));
}

}  // namespace
