// Tiling, mirroring and quarter turns: where each pixel lands, that pixel
// values and gap bytes travel untouched, and how the operations compose.
#include <gtest/gtest.h>

#include <random>

#include "pixel/fast_bmp.h"
#include "tests/pixel/gray_pictures.h"

namespace {

// Pixel (x, y) holds a value that names its place.
TFastBmp Numbered(int W, int H)
{
    // The first channel holds x, the second y and the third x * 7 + y * 13 cut to a byte, so every
    // pixel of a picture under 256 on each side differs from every other.
    TFastBmp B = TFastBmp::CreateBlank(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            B.SetPixel(X, Y, TPixel{uint8_t(X), uint8_t(Y), uint8_t(X * 7 + Y * 13)});
    return B;
}

// Compares sizes and pixels only, leaving out the gap bytes past each row's pixels, which AllBytes
// would also compare.
bool SamePixels(const TFastBmp& A, const TFastBmp& B)
{
    if (A.Width() != B.Width() || A.Height() != B.Height())
        return false;
    for (int Y = 0; Y < A.Height(); ++Y)
        for (int X = 0; X < A.Width(); ++X)
            if (!(A.GetPixel(X, Y) == B.GetPixel(X, Y)))
                return false;
    return true;
}

TEST(Tile, RepeatsSourceFromTopLeftCorner)
{
    const TFastBmp Source = Numbered(3, 2);
    TFastBmp Dest = TFastBmp::CreateBlank(7, 5);
    Source.Tile(Dest);
    // Seven columns of a 3-wide source read 0 1 2 0 1 2 0, and five rows of a 2-high source read 0
    // 1 0 1 0.
    const int Cols[] = {0, 1, 2, 0, 1, 2, 0};
    const int Rows[] = {0, 1, 0, 1, 0};
    for (int Y = 0; Y < 5; ++Y)
        for (int X = 0; X < 7; ++X)
            EXPECT_EQ(Dest.GetPixel(X, Y), Source.GetPixel(Cols[X], Rows[Y])) << X << "," << Y;
}

TEST(Tile, EveryDestSizeReadsXModWidthYModHeight)
{
    std::mt19937 Gen(7);
    struct Case {
        int SW, SH, DW, DH;
    };
    // Smaller, equal, one larger, many times larger, and a one-pixel source.
    for (Case C : {Case{5, 4, 3, 2}, Case{5, 4, 5, 4}, Case{5, 4, 6, 5}, Case{3, 2, 400, 300}, Case{1, 1, 9, 3},
                   Case{7, 1, 50, 4}}) {
        const TFastBmp Source = RandomPicture(Gen, C.SW, C.SH);
        const std::vector<uint8_t> SourceBytes = AllBytes(Source);
        // Dest's gap bytes start as 0x5A, so Tile may write only the first DW * 3 bytes of each
        // row.
        TFastBmp Dest = RandomPicture(Gen, C.DW, C.DH, 0x5A);
        Source.Tile(Dest);
        for (int Y = 0; Y < C.DH; ++Y)
            for (int X = 0; X < C.DW; ++X)
                ASSERT_EQ(Dest.GetPixel(X, Y), Source.GetPixel(X % C.SW, Y % C.SH))
                    << C.SW << "x" << C.SH << " into " << C.DW << "x" << C.DH << " at " << X << "," << Y;
        // Three bytes per pixel: each row's bytes from DW * 3 up to the stride are gap bytes and
        // must stay 0x5A.
        for (int Y = 0; Y < C.DH; ++Y)
            for (int I = C.DW * 3; I < Dest.Stride(); ++I)
                EXPECT_EQ(reinterpret_cast<const uint8_t*>(Dest.Row(Y))[I], 0x5A) << "gap byte";
        EXPECT_EQ(AllBytes(Source), SourceBytes) << "the source is unchanged";
    }
}

TEST(Tile, EmptyBuffersChangeNothing)
{
    TFastBmp Empty = TFastBmp::CreateBlank(0, 4);
    TFastBmp Dest = TFastBmp::CreateBlank(3, 3);
    Dest.SetPixel(1, 1, TPixel{9, 9, 9});
    const std::vector<uint8_t> Before = AllBytes(Dest);
    // Sources of zero width or zero height leave Dest byte for byte as it was; tiling into a
    // zero-height Dest must simply run through.
    Empty.Tile(Dest);
    TFastBmp::CreateBlank(4, 0).Tile(Dest);
    EXPECT_EQ(AllBytes(Dest), Before);
    TFastBmp EmptyDest = TFastBmp::CreateBlank(5, 0);
    Numbered(2, 2).Tile(EmptyDest);
}

TEST(Flip, MirrorsLeftToRightKeepingGaps)
{
    std::mt19937 Gen(11);
    // Width 1 has nothing to swap, 5 has a middle column that stays put, and 2 and 8 swap every
    // column.
    for (int W : {1, 2, 5, 8}) {
        const TFastBmp Old = RandomPicture(Gen, W, 3);
        TFastBmp B = TFastBmp::CreateCopy(Old);
        B.Flip();
        for (int Y = 0; Y < 3; ++Y)
            for (int X = 0; X < W; ++X)
                EXPECT_EQ(B.GetPixel(X, Y), Old.GetPixel(W - 1 - X, Y));
        for (int Y = 0; Y < 3; ++Y)
            for (int I = W * 3; I < B.Stride(); ++I)
                EXPECT_EQ(reinterpret_cast<const uint8_t*>(B.Row(Y))[I], 0xA5);
        B.Flip();
        EXPECT_EQ(AllBytes(B), AllBytes(Old)) << "twice restores";
    }
}

TEST(Flop, MirrorsTopToBottomAroundAnOddMiddleRow)
{
    std::mt19937 Gen(12);
    for (int H : {1, 2, 5, 6}) {
        const TFastBmp Old = RandomPicture(Gen, 5, H);
        TFastBmp B = TFastBmp::CreateCopy(Old);
        B.Flop();
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < 5; ++X)
                EXPECT_EQ(B.GetPixel(X, Y), Old.GetPixel(X, H - 1 - Y));
        // With a width of 5 the pixels take bytes 0 to 14, so byte 15 is each row's first gap
        // byte.
        for (int Y = 0; Y < H; ++Y)
            EXPECT_EQ(reinterpret_cast<const uint8_t*>(B.Row(Y))[15], 0xA5) << "gap byte of row " << Y;
        B.Flop();
        EXPECT_EQ(AllBytes(B), AllBytes(Old)) << "twice restores";
    }
}

// Sizes across the tile side of the turn, with every width mod 4. The turned
// buffer has the new sizes, the row length of its new width and its rows in
// order from the start of its memory.
TEST(Rotate, PlacesEveryPixelAndZeroesTheNewGaps)
{
    std::mt19937 Gen(13);
    struct Size {
        int W, H, TurnedStride;
    };
    // The turned stride is the new width times 3 rounded up to a multiple of 4: 1x7 turns to width
    // 7, 21 bytes, stride 24; 65x70 turns to width 70, 210 bytes, stride 212; 64x32 turns to width
    // 32, exactly 96.
    for (Size S : {Size{1, 1, 4}, Size{1, 7, 24}, Size{7, 1, 4}, Size{31, 33, 100}, Size{64, 32, 96}, Size{65, 70, 212},
                   Size{102, 37, 112}, Size{5, 3, 12}}) {
        const TFastBmp Old = RandomPicture(Gen, S.W, S.H);
        TFastBmp Cw = TFastBmp::CreateCopy(Old);
        TFastBmp Ccw = TFastBmp::CreateCopy(Old);
        Cw.RotateCW();
        Ccw.RotateCCW();
        for (const TFastBmp* B : {&Cw, &Ccw}) {
            ASSERT_EQ(B->Width(), S.H) << S.W << "x" << S.H;
            ASSERT_EQ(B->Height(), S.W) << S.W << "x" << S.H;
            EXPECT_EQ(B->Stride(), S.TurnedStride) << S.W << "x" << S.H;
            EXPECT_EQ(B->Size(), S.TurnedStride * S.W) << S.W << "x" << S.H;
            for (int Y = 0; Y < B->Height(); ++Y)
                EXPECT_EQ(reinterpret_cast<const uint8_t*>(B->Row(Y)), B->Bits() + S.TurnedStride * Y);
        }
        for (int Y = 0; Y < S.W; ++Y)
            for (int X = 0; X < S.H; ++X) {
                // Clockwise, new (x, y) comes from old (y, H - 1 - x), so on a 5x3 picture new (0,
                // 0) is old (0, 2), the bottom-left corner; counter-clockwise it comes from old (W
                // - 1 - y, x), so new (0, 0) is old (4, 0), the top-right corner.
                ASSERT_EQ(Cw.GetPixel(X, Y), Old.GetPixel(Y, S.H - 1 - X)) << S.W << "x" << S.H;
                ASSERT_EQ(Ccw.GetPixel(X, Y), Old.GetPixel(S.W - 1 - Y, X)) << S.W << "x" << S.H;
            }
        // The turned rows' gap bytes must be zero, not the 0xA5 the source rows had.
        for (const TFastBmp* B : {&Cw, &Ccw})
            for (int Y = 0; Y < B->Height(); ++Y)
                for (int I = B->Width() * 3; I < B->Stride(); ++I)
                    ASSERT_EQ(reinterpret_cast<const uint8_t*>(B->Row(Y))[I], 0);
    }
}

TEST(Rotate, TurnsComposeToTheirInverses)
{
    std::mt19937 Gen(14);
    for (auto [W, H] : {std::pair{5, 3}, {40, 33}, {1, 6}}) {
        // The source's gap bytes are 0 because turning zeroes them, and whole-byte comparisons
        // after the turns would otherwise fail.
        const TFastBmp Old = RandomPicture(Gen, W, H, 0);
        TFastBmp B = TFastBmp::CreateCopy(Old);
        B.RotateCW();
        B.RotateCCW();
        EXPECT_EQ(AllBytes(B), AllBytes(Old)) << "clockwise then back";
        for (int I = 0; I < 4; ++I)
            B.RotateCW();
        EXPECT_EQ(AllBytes(B), AllBytes(Old)) << "four clockwise turns";
        // Two more clockwise turns after the four full ones give a half turn, checked against
        // pixels only.
        B.RotateCW();
        B.RotateCW();
        TFastBmp Mirrored = TFastBmp::CreateCopy(Old);
        Mirrored.Flip();
        Mirrored.Flop();
        EXPECT_TRUE(SamePixels(B, Mirrored)) << "half turn equals Flip then Flop";
    }
}

TEST(Rotate, EmptyBufferExchangesItsSides)
{
    // A zero-width buffer turns into a zero-height one of width 4, and turning back restores both
    // sides with a size of 0.
    TFastBmp B = TFastBmp::CreateBlank(0, 4);
    B.RotateCW();
    EXPECT_EQ(B.Width(), 4);
    EXPECT_EQ(B.Height(), 0);
    B.RotateCCW();
    EXPECT_EQ(B.Width(), 0);
    EXPECT_EQ(B.Height(), 4);
    EXPECT_EQ(B.Size(), 0);
}

TEST(Rotate, TurnedBufferWorksAtItsNewSize)
{
    TFastBmp B = Numbered(5, 3);
    B.RotateCW();
    // Copying, tiling, mirroring, graying and blurring must all use the turned buffer's new width,
    // height and stride.
    const TFastBmp Copy = TFastBmp::CreateCopy(B);
    EXPECT_EQ(AllBytes(Copy), AllBytes(B));
    TFastBmp Dest = TFastBmp::CreateBlank(6, 10);
    B.Tile(Dest);
    // Dest (5, 9) reads B at (5 mod 3, 9 mod 5), which is (2, 4).
    EXPECT_EQ(Dest.GetPixel(5, 9), B.GetPixel(2, 4));
    B.Flop();
    B.Grayscale();
    B.Blur(1);
    EXPECT_EQ(B.Width(), 3);
    EXPECT_EQ(B.Height(), 5);
}

}  // namespace
