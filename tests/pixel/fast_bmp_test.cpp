// The pixel buffer: layout, row and pixel access, copies, the two exchanges
// with pictures, and the size limit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "pixel/errors.h"
#include "pixel/fast_bmp.h"

namespace {

// Every byte of the pixel memory, gaps included.
std::vector<uint8_t> Bytes(const TFastBmp& B)
{
    return std::vector<uint8_t>(B.Bits(), B.Bits() + B.Size());
}

// Stride is W*3 + W%4, the pixel bytes of a row padded up to a multiple of four; for example,
// width 5 gives 15 pixel bytes plus 1 gap byte, so 16, and 5x3 gives 48.
TEST(FastBmp, StrideIsWidthTimesThreePlusWidthModFour)
{
    const int Widths[] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int Strides[] = {4, 8, 12, 12, 16, 20, 24, 24};
    for (int i = 0; i < 8; ++i) {
        TFastBmp B = TFastBmp::CreateBlank(Widths[i], 2);
        EXPECT_EQ(B.Stride(), Strides[i]) << "width " << Widths[i];
        EXPECT_EQ(B.Size(), Strides[i] * 2);
    }
    EXPECT_EQ(TFastBmp::CreateBlank(5, 3).Size(), 48);
}

TEST(FastBmp, RowsFollowEachOtherFromBits)
{
    // Width 7 has stride 21 + 3 = 24, so row Y must begin exactly Y*24 bytes after Bits, with no
    // header or other spacing between rows.
    TFastBmp B = TFastBmp::CreateBlank(7, 5);
    for (int Y = 0; Y < 5; ++Y)
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(B.Row(Y)), B.Bits() + Y * 24);
}

TEST(FastBmp, BlankIsBlackWithZeroGaps)
{
    TFastBmp B = TFastBmp::CreateBlank(5, 3);
    for (uint8_t Byte : Bytes(B))
        EXPECT_EQ(Byte, 0);
}

TEST(FastBmp, SetPixelTouchesOnlyItsThreeBytes)
{
    TFastBmp B = TFastBmp::CreateBlank(5, 3);
    // Every byte starts at 0x55, so any write outside the pixel's own three bytes shows in the
    // byte comparison below.
    std::memset(B.Bits(), 0x55, size_t(B.Size()));
    B.SetPixel(4, 1, TPixel::FromInt(0xFF102030));
    EXPECT_EQ(B.GetPixel(4, 1), (TPixel{0x30, 0x20, 0x10}));
    std::vector<uint8_t> Expected(size_t(B.Size()), 0x55);
    // Width 5 has stride 16, so row 1 starts at byte 16 and pixel 4 at offset 12; the integer's
    // low byte 0x30 lands first, then 0x20, then 0x10.
    Expected[16 + 12] = 0x30;
    Expected[16 + 13] = 0x20;
    Expected[16 + 14] = 0x10;
    EXPECT_EQ(Bytes(B), Expected);
    // Bits 24-31 of the integer never reach the buffer.
    B.SetPixel(0, 0, TPixel::FromInt(0x00102030));
    EXPECT_EQ(B.GetPixel(0, 0), B.GetPixel(4, 1));
}

TEST(FastBmp, RowsMovePixelBytesOnlyNotGaps)
{
    TFastBmp B = TFastBmp::CreateBlank(5, 2);
    std::memset(B.Bits(), 0xEE, size_t(B.Size()));
    std::vector<TPixel> In(5), Out(5);
    for (int X = 0; X < 5; ++X)
        In[X] = TPixel::FromInt(0x010203u * uint32_t(X + 1));
    B.PutRow(1, In.data());
    B.GetRow(1, Out.data());
    EXPECT_EQ(In, Out);
    // Byte 31 is row 1's only gap byte (16 + 15), after its 15 pixel bytes.
    EXPECT_EQ(B.Bits()[16 + 15], 0xEE) << "the gap byte after row 1 is untouched";
    // Byte 15 is row 0's gap byte, which a write to row 1 must not reach either.
    EXPECT_EQ(B.Bits()[15], 0xEE);
}

TEST(FastBmp, CopyIsEqualAndIndependent)
{
    // The source lives on the heap so that resetting it below frees its memory while the copy is
    // still in use.
    auto Source = std::make_unique<TFastBmp>(TFastBmp::CreateBlank(3, 3));
    // Every byte is written, gap bytes included, so the comparison below also checks that the copy
    // carries the gaps.
    for (int i = 0; i < Source->Size(); ++i)
        Source->Bits()[i] = uint8_t(i * 7);
    TFastBmp Copy = TFastBmp::CreateCopy(*Source);
    EXPECT_EQ(Copy.Width(), 3);
    EXPECT_EQ(Copy.Height(), 3);
    EXPECT_EQ(Bytes(Copy), Bytes(*Source)) << "gap bytes included";
    Copy.SetPixel(1, 1, TPixel{1, 2, 3});
    EXPECT_NE(Source->GetPixel(1, 1), Copy.GetPixel(1, 1));
    const std::vector<uint8_t> Kept = Bytes(Copy);
    // After the source's memory is freed, the copy's bytes must be unchanged, so the copy owns
    // separate memory.
    Source.reset();
    EXPECT_EQ(Bytes(Copy), Kept);
}

TEST(FastBmp, EmptyBuffersOwnNoMemory)
{
    // Any zero side gives size 0 and a null Bits, yet the nonzero side is still kept as given,
    // also through a copy.
    for (auto [W, H] : {std::pair{0, 0}, {0, 5}, {5, 0}}) {
        TFastBmp B = TFastBmp::CreateBlank(W, H);
        EXPECT_EQ(B.Size(), 0);
        EXPECT_EQ(B.Bits(), nullptr);
        TFastBmp C = TFastBmp::CreateCopy(B);
        EXPECT_EQ(C.Width(), W);
        EXPECT_EQ(C.Height(), H);
    }
}

TEST(FastBmp, RefusesPixelMemoryOfTwoGigabytes)
{
    // 16384 x 43691 needs 49152 * 43691 = 2147500032 bytes: one row too many.
    EXPECT_THROW(TFastBmp::CreateBlank(16384, 43691), EPictureTooLarge);
    try {
        // Width 400 has stride 1200, and 1200 x 400000000 is 480000000000, beyond 32 bits, so the
        // message must report the whole product.
        TFastBmp::CreateBlank(400, 400000000);
        // Reached only if no exception was thrown.
        FAIL();
    } catch (const EPictureTooLarge& E) {
        EXPECT_NE(std::string(E.what()).find("480000000000 bytes"), std::string::npos) << E.what();
    }
}

// A plain in-memory picture for the two exchanges.
class TMemorySurface : public TDrawSurface, public TRowSource {
public:
    // Pixels are held row after row, W per row, every one set to Fill.
    TMemorySurface(int Width, int Height, TPixel Fill) : W(Width), H(Height), Pixels(size_t(W) * H, Fill) {}
    int Width() const override { return W; }
    int Height() const override { return H; }
    // A span must lie wholly within one row of the picture; a failed ASSERT returns from this
    // function before anything is copied.
    void WriteSpan(int X, int Y, const TPixel* P, int Count) override
    {
        ASSERT_GE(X, 0);
        ASSERT_GE(Y, 0);
        ASSERT_LE(X + Count, W);
        ASSERT_LT(Y, H);
        std::copy(P, P + Count, &At(X, Y));
    }
    void ReadRow(int Y, TPixel* Line) const override
    {
        std::copy(&Pixels[size_t(Y) * W], &Pixels[size_t(Y) * W] + W, Line);
    }
    TPixel& At(int X, int Y) { return Pixels[size_t(Y) * W + X]; }

private:
    int W, H;
    std::vector<TPixel> Pixels;
};

// Rows of this fake picture hold arbitrary pixels, so a transposed or flipped read would misplace
// the two marked pixels.
TEST(FastBmp, CreateFromBitmapTakesRowsTopFirst)
{
    TMemorySurface Picture(3, 2, TPixel{});
    Picture.At(0, 0) = TPixel{1, 2, 3};
    Picture.At(2, 1) = TPixel{4, 5, 6};
    TFastBmp B = TFastBmp::CreateFromBitmap(Picture);
    EXPECT_EQ(B.Width(), 3);
    EXPECT_EQ(B.Height(), 2);
    EXPECT_EQ(B.GetPixel(0, 0), (TPixel{1, 2, 3}));
    EXPECT_EQ(B.GetPixel(2, 1), (TPixel{4, 5, 6}));
    // Width 3 has stride 12, so bytes 9 to 11 are row 0's gap.
    EXPECT_EQ(B.Bits()[9], 0) << "gap bytes stay 0";
}

// The buffer taking the rows is not cleared first; its gaps still are, even
// in memory that held other bytes (a block just freed is what malloc gives
// again, outside the sanitizers' quarantine).
TEST(FastBmp, CreateFromBitmapZeroesGapsOfMemoryUsedBefore)
{
    for (int W = 1; W <= 5; ++W) {
        const int H = 3;
        // A freed block of exactly the buffer's size, filled with 0xA5, makes it likely that the
        // buffer receives dirty memory.
        void* Used = std::malloc(size_t(TFastBmp::StrideFor(W)) * H);
        ASSERT_NE(Used, nullptr);
        std::memset(Used, 0xA5, size_t(TFastBmp::StrideFor(W)) * H);
        std::free(Used);
        TMemorySurface Picture(W, H, TPixel{7, 8, 9});
        const TFastBmp B = TFastBmp::CreateFromBitmap(Picture);
        for (int Y = 0; Y < H; ++Y) {
            for (int X = 0; X < W; ++X)
                EXPECT_EQ(B.GetPixel(X, Y), (TPixel{7, 8, 9}));
            const uint8_t* Row = reinterpret_cast<const uint8_t*>(B.Row(Y));
            // Bytes from W*3 up to the stride are gaps; at width 4 there are none, since the
            // stride is 12.
            for (int G = W * 3; G < B.Stride(); ++G)
                EXPECT_EQ(Row[G], 0) << "width " << W << ", row " << Y << ", byte " << G;
        }
    }
}

// A buffer over memory of the same layout takes it as it is, gaps cleared.
TEST(FastBmp, AdoptTakesTheBlockAsRowsAndClearsItsGaps)
{
    for (int W = 1; W <= 5; ++W) {
        const int H = 2;
        const size_t Size = size_t(TFastBmp::StrideFor(W)) * H;
        auto* Block = static_cast<uint8_t*>(std::malloc(Size));
        ASSERT_NE(Block, nullptr);
        for (size_t I = 0; I < Size; ++I)
            Block[I] = uint8_t(I * 13 + 1);
        const TFastBmp B = TFastBmp::Adopt(W, H, Block);
        // The buffer works on the given block itself instead of copying it.
        EXPECT_EQ(B.Bits(), Block);
        for (int Y = 0; Y < H; ++Y) {
            const uint8_t* Row = Block + size_t(Y) * size_t(TFastBmp::StrideFor(W));
            for (int X = 0; X < W * 3; ++X)
                EXPECT_EQ(Row[X], uint8_t((Row - Block + X) * 13 + 1));
            for (int G = W * 3; G < B.Stride(); ++G)
                EXPECT_EQ(Row[G], 0) << "width " << W << ", row " << Y << ", byte " << G;
        }
    }
    // The size limit applies to Adopt too, whatever the size of the block passed in.
    EXPECT_THROW(TFastBmp::Adopt(16384, 43691, static_cast<uint8_t*>(std::malloc(16))), EPictureTooLarge);
}

TEST(FastBmp, DrawClipsAtEveryEdge)
{
    TFastBmp B = TFastBmp::CreateBlank(3, 3);
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 3; ++X)
            B.SetPixel(X, Y, TPixel{uint8_t(10 * Y + X), 0, 0});
    const TPixel Bg{200, 200, 200};
    struct Case {
        int X, Y;
    };
    // The cases cover partial overlap, pictures wholly outside on each side, and offsets near the
    // int limits, where adding the width or height would overflow an int.
    for (Case C : {Case{-1, -2}, Case{3, 3}, Case{-3, 0}, Case{5, 0}, Case{0, 5}, Case{-2147483647, 1},
                   Case{2147483647, 0}, Case{1, -2147483647}}) {
        TMemorySurface S(5, 5, Bg);
        B.Draw(S, C.X, C.Y);
        for (int Y = 0; Y < 5; ++Y)
            for (int X = 0; X < 5; ++X) {
                // Offsets are taken in 64 bits because X minus -2147483647 does not fit in an int.
                const int64_t SX = int64_t(X) - C.X, SY = int64_t(Y) - C.Y;
                const bool Inside = SX >= 0 && SX < 3 && SY >= 0 && SY < 3;
                const TPixel Want = Inside ? B.GetPixel(int(SX), int(SY)) : Bg;
                EXPECT_EQ(S.At(X, Y), Want) << "draw at " << C.X << "," << C.Y << " pixel " << X << "," << Y;
            }
    }
}

}  // namespace
