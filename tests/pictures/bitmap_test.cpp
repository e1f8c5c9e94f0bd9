// Resizing, black fill, the 24-bit rows of every format and drawing 24-bit
// pixels onto every format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/bitmap_canvas.h"
#include "pictures/bitmap_rows.h"
#include "pictures/nearest_color.h"
#include "pixel/errors.h"
#include "pixel/fast_bmp.h"

namespace {

// Colours are given as 0xRRGGBB and stored with the low byte first, so 0x405060 becomes {0x60,
// 0x50, 0x40, 0}; this blue-first order matches TPixel's, as the expectation in
// IndicesPastTheTableAreBlack shows.
std::vector<TRGBQuad> Table(std::initializer_list<uint32_t> Colors)  // 0xRRGGBB
{
    std::vector<TRGBQuad> T;
    for (uint32_t C : Colors)
        T.push_back(TRGBQuad{uint8_t(C), uint8_t(C >> 8), uint8_t(C >> 16), 0});
    return T;
}

// FillBlack puts the table entry nearest to black in every pixel, which is not always entry 0.
TBitmap Make(int Bits, std::vector<TRGBQuad> Colors, int Width, int Height)
{
    TBitmap B;
    B.SetFormat(Bits, std::move(Colors));
    B.SetSize(Width, Height);
    B.FillBlack();
    return B;
}

// Reads row Y as 24-bit pixels through TBitmapRows, whatever the bitmap's own format, so one
// comparison serves every bit depth.
std::vector<TPixel> RowOf(const TBitmap& B, int Y)
{
    std::vector<TPixel> Line(size_t(B.Width()));
    TBitmapRows(B).ReadRow(Y, Line.data());
    return Line;
}

// TNearestColor must return exactly the index the full linear search returns, ties included. This
// is checked over 20 random tables of 1 to 256 entries with 20000 random pixels each, and the
// fixed seed 7 makes every run the same.
TEST(NearestColor, EqualsTheSearchOverEveryEntry)
{
    std::mt19937 Random(7);
    for (int Round = 0; Round < 20; ++Round) {
        std::vector<TRGBQuad> T(size_t(1 + Random() % 256));
        for (TRGBQuad& E : T) {
            // Coarse values give many equal distances, so ties are tested too.
            const uint32_t Step = Round % 2 ? 1 : 51;
            // On even rounds each channel takes one of six levels, 0, 51, 102, 153, 204 or 255; on
            // odd rounds it takes any value.
            E = TRGBQuad{uint8_t(Random() % 256 / Step * Step), uint8_t(Random() % 256 / Step * Step),
                         uint8_t(Random() % 256 / Step * Step), 0};
        }
        TNearestColor Nearest(T);
        for (int I = 0; I < 20000; ++I) {
            const TPixel P = TPixel::FromInt(Random());
            ASSERT_EQ(Nearest.Index(P), TNearestColor::SearchAll(T, P)) << "round " << Round;
        }
    }
}

// For 1, 4 and 8 bits, indices are written by hand, copied out as 24-bit pixels through TFastBmp,
// and drawn back onto the blackened bitmap. The result must have the same bytes, so each table
// colour must map back to its own index.
TEST(BitmapCanvas, PaletteColoursDrawnBackKeepTheirIndices)
{
    for (int Bits : {1, 4, 8}) {
        std::vector<TRGBQuad> T;
        for (int I = 0; I < (1 << Bits); ++I)
            T.push_back(TRGBQuad{uint8_t(I * 37), uint8_t(255 - I), uint8_t(I * 11), 0});
        TBitmap B = Make(Bits, T, 13, 3);
        for (int Y = 0; Y < 3; ++Y)
            for (int X = 0; X < 13; ++X) {
                // Pixels are packed with the leftmost first: with 4 bits an even X takes the high
                // nibble, and with 1 bit X 0 takes bit 7 of its byte.
                const int Index = (X * 7 + Y * 3) % (1 << Bits);
                uint8_t* Row = B.ScanLine(Y);
                if (Bits == 8)
                    Row[X] = uint8_t(Index);
                else if (Bits == 4)
                    Row[X / 2] |= uint8_t(Index << (X % 2 ? 0 : 4));
                else
                    Row[X / 8] |= uint8_t(Index << (7 - X % 8));
            }
        // The copy keeps the hand-written bytes, because B itself is blackened and then redrawn.
        const TBitmap Before = B;
        const TFastBmp Pixels = TFastBmp::CreateFromBitmap(TBitmapRows(B));
        B.FillBlack();
        TBitmapCanvas Canvas(B);
        Pixels.Draw(Canvas, 0, 0);
        for (int Y = 0; Y < 3; ++Y)
            EXPECT_EQ(0, std::memcmp(B.ScanLine(Y), Before.ScanLine(Y), size_t(B.RowBytes()))) << Bits << " bits";
    }
}

// Drawing one pixel into a packed byte must change only that pixel's bits. With 4 bits, pixels 1
// and 4 are the low nibble of byte 0 and the high nibble of byte 2, giving bytes 0x01, 0x00 and
// 0x10. With 1 bit, pixel 0 is bit 7 of byte 0 and pixel 9 is bit 6 of byte 1.
TEST(BitmapCanvas, PackedPixelsLeaveTheirNeighboursAlone)
{
    TBitmap B = Make(4, Table({0x000000, 0xFFFFFF}), 5, 1);
    TBitmapCanvas Canvas(B);
    const TPixel White{255, 255, 255};
    Canvas.WriteSpan(1, 0, &White, 1);
    Canvas.WriteSpan(4, 0, &White, 1);
    EXPECT_EQ(B.ScanLine(0)[0], 0x01);
    EXPECT_EQ(B.ScanLine(0)[1], 0x00);
    EXPECT_EQ(B.ScanLine(0)[2], 0x10);
    TBitmap One = Make(1, Table({0x000000, 0xFFFFFF}), 10, 1);
    TBitmapCanvas OneCanvas(One);
    OneCanvas.WriteSpan(9, 0, &White, 1);
    OneCanvas.WriteSpan(0, 0, &White, 1);
    EXPECT_EQ(One.ScanLine(0)[0], 0x80);
    EXPECT_EQ(One.ScanLine(0)[1], 0x40);
}

// Without SetMasks, 16 bits mean 5-5-5 and 32 bits mean blue, green and red bytes; with masks,
// each channel is scaled to fill its own mask. In the 10-10-10 case red 255 fills 0xFFC00000 and
// green 128 becomes 0x202 shifted by 12, so the word 0xFFE02000 is stored as 00 20 E0 FF.
TEST(BitmapCanvas, ConvertsThroughTheMasks)
{
    struct TCase {
        int Bits;
        TColorMasks Masks;
        bool Carried;
        std::vector<uint8_t> Expected;  // the bytes of the pixel R 255, G 128, B 0
    };
    const TCase Cases[] = {
        {16, {}, false, {0x00, 0x7E}},                           // 5-5-5: 11111 10000 00000
        {16, {0xF800, 0x07E0, 0x001F}, true, {0x00, 0xFC}},      // 5-6-5: 11111 100000 00000
        {32, {}, false, {0x00, 0x80, 0xFF, 0x00}},               // blue, green, red, unused
        {32, {0x000000FF, 0x0000FF00, 0x00FF0000}, true, {0xFF, 0x80, 0x00, 0x00}},
        {32, {0xFFC00000, 0x003FF000, 0x00000FFC}, true, {0x00, 0x20, 0xE0, 0xFF}},  // 10-10-10 high
    };
    for (const TCase& C : Cases) {
        TBitmap B = Make(C.Bits, {}, 1, 1);
        if (C.Carried)
            B.SetMasks(C.Masks);
        TBitmapCanvas Canvas(B);
        const TPixel P{0, 128, 255};
        Canvas.WriteSpan(0, 0, &P, 1);
        EXPECT_EQ(std::vector<uint8_t>(B.ScanLine(0), B.ScanLine(0) + C.Bits / 8), C.Expected) << C.Bits;
        // Channels of up to 8 bits read back as drawn, when drawn from what they can hold.
        const TPixel Back = RowOf(B, 0)[0];
        // Writing back the pixel that was read must give that same pixel again.
        TBitmapCanvas(B).WriteSpan(0, 0, &Back, 1);
        EXPECT_EQ(RowOf(B, 0)[0], Back);
    }
}

// Indices 2 and 255 lie past the two-entry table and read as black, while index 1 reads as the
// table's second colour.
TEST(BitmapRows, IndicesPastTheTableAreBlack)
{
    TBitmap B = Make(8, Table({0x102030, 0x405060}), 3, 1);
    B.ScanLine(0)[0] = 1;
    B.ScanLine(0)[1] = 2;
    B.ScanLine(0)[2] = 255;
    EXPECT_EQ(RowOf(B, 0), (std::vector<TPixel>{{0x60, 0x50, 0x40}, {0, 0, 0}, {0, 0, 0}}));
}

// SetSize keeps the format, table, resolution and OS/2 form, and keeps the pixels that still fit
// from the top left. The added area gets white or its nearest table colour; with the 1-bit table
// of black and red that colour is red, TPixel{0, 0, 255}.
TEST(BitmapSetSize, KeepsFormatTableAndTopLeftPixelsAndPaintsTheGainWhite)
{
    const std::vector<TRGBQuad> T = Table({0x000000, 0xFF0000, 0xFFFFFF, 0xF0F0F0});
    for (int Bits : {1, 4, 8, 24}) {
        TBitmap B = Make(Bits, Bits == 24 ? std::vector<TRGBQuad>{} : std::vector<TRGBQuad>(T.begin(), T.begin() + (Bits == 1 ? 2 : 4)), 3, 2);
        B.SetResolution(100, 200);
        B.SetOS2Form(true);
        TBitmapCanvas(B).WriteSpan(1, 1, std::vector<TPixel>{{0, 0, 255}}.data(), 1);
        const std::vector<TPixel> Pixel11 = {RowOf(B, 1)[1]};
        B.SetSize(13, 4);
        EXPECT_EQ(B.BitsPerPixel(), Bits);
        EXPECT_EQ(B.XPelsPerMeter(), 100);
        EXPECT_TRUE(B.OS2Form());
        EXPECT_EQ(RowOf(B, 1)[1], Pixel11[0]) << Bits;
        // Pixel 0 of this row was never drawn, so it stays the black that Make filled in.
        EXPECT_EQ(RowOf(B, 1)[0], (TPixel{0, 0, 0})) << Bits;
        const TPixel Gain = RowOf(B, 3)[12];
        const TPixel Beside = RowOf(B, 0)[3];
        const TPixel White = Bits == 1 ? TPixel{0, 0, 255} : TPixel{255, 255, 255};
        EXPECT_EQ(Gain, White) << Bits;
        EXPECT_EQ(Beside, White) << Bits;
        // Shrinking the bitmap must also keep a pixel that still fits.
        B.SetSize(2, 2);
        EXPECT_EQ(RowOf(B, 1)[1], Pixel11[0]) << Bits;
    }
}

// A reader's bitmap is left unset except after each row's pixels, which is 0
// even in memory that held other bytes (a block just freed is what malloc
// gives again, outside the sanitizers' quarantine).
TEST(BitmapAllocateUnset, ZeroesWhatFollowsEachRowsPixels)
{
    for (int Bits : {8, 24})
        for (int W = 1; W <= 5; ++W) {
            const int H = 3;
            TBitmap B;
            B.SetFormat(Bits, {});
            const size_t Size = size_t(RowBytesFor(W, Bits)) * H;
            void* Used = std::malloc(Size);
            ASSERT_NE(Used, nullptr);
            std::memset(Used, 0xA5, Size);
            std::free(Used);
            B.AllocateUnset(W, H);
            EXPECT_EQ(B.Width(), W);
            EXPECT_EQ(B.Height(), H);
            EXPECT_EQ(B.BitsPerPixel(), Bits);
            // A row's pixels end at byte W * Bits / 8. For example, with 8 bits and width 5 the
            // bytes from 5 up to RowBytes must all be zero.
            for (int Y = 0; Y < H; ++Y)
                for (int X = W * Bits / 8; X < B.RowBytes(); ++X)
                    EXPECT_EQ(B.ScanLine(Y)[X], 0) << Bits << " bits, width " << W << ", row " << Y << ", byte " << X;
        }
}

// Entries 2 and 3 are equally near black, and the lower index, 2, must be chosen in every pixel.
TEST(BitmapFillBlack, TakesTheNearestTableColourToBlack)
{
    TBitmap B = Make(8, Table({0xFFFFFF, 0x202020, 0x101010, 0x101010}), 5, 2);
    B.FillBlack();
    for (int Y = 0; Y < 2; ++Y)
        for (int X = 0; X < 5; ++X)
            EXPECT_EQ(B.ScanLine(Y)[X], 2);
}

// The refused cases are 2 bits, a 17-entry table for 4 bits, masks on 24 bits and a 200000x100000
// size. The last throws EPictureTooLarge and leaves the bitmap empty.
TEST(BitmapFormat, RefusesWhatABmpCannotHold)
{
    TBitmap B;
    EXPECT_THROW(B.SetFormat(2, {}), EError);
    EXPECT_THROW(B.SetFormat(4, std::vector<TRGBQuad>(17)), EError);
    EXPECT_THROW(B.SetMasks({1, 2, 4}), EError);  // 24 bits carry no masks
    B.SetFormat(1, {});
    EXPECT_THROW(B.SetSize(200000, 100000), EPictureTooLarge);
    EXPECT_TRUE(B.Empty());
}

}  // namespace
