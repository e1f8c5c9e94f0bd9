/*
 * Creates, fills and draws TFastBmp buffers. Each creator takes the same steps in order. CheckSize
 * rejects a bad size before memory is taken. The block comes from calloc when it must be black, or
 * from malloc or the caller otherwise. BuildRowTable points an entry at each row. Gap bytes are
 * zeroed unless calloc did so.
 */
#include "pixel/fast_bmp.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "pixel/errors.h"

void TFastBmp::FreeDeleter::operator()(uint8_t* P) const noexcept
{
    std::free(P);
}

void TFastBmp::CheckSize(int Width, int Height)
{
    // Negative sides are rejected first, so PictureSize only sees sizes of 0 or more.
    if (Width < 0 || Height < 0)
        throw EError("Invalid picture size " + std::to_string(Width) + "x" + std::to_string(Height));
    const TPictureSize Size = PictureSize(Width, Height, BitsPerPixel);
    if (!Size.Fits)
        throw EPictureTooLarge("A picture of " + std::to_string(Width) + "x" + std::to_string(Height) +
                               " pixels needs " + std::to_string(Size.Bytes) +
                               " bytes of memory, more than the 2147483647 bytes a picture may hold");
}

void TFastBmp::Describe(int Width, int Height, TPixels Pixels)
{
    CheckSize(Width, Height);
    FWidth = Width;
    FHeight = Height;
    FSize = int32_t(PictureSize(Width, Height, BitsPerPixel).Bytes);
    // A side of 0 gives FSize 0: FBits stays null and every row entry is null.
    if (FSize > 0) {
        // calloc hands out zeroed pages: a blank buffer is black and its gaps
        // are 0. A buffer whose pixels are written next skips zeroing memory
        // used before (calloc would clear it all) and zeroes only its gaps.
        const bool Zeroed = Pixels == TPixels::Black;
        FBits.reset(static_cast<uint8_t*>(Zeroed ? std::calloc(size_t(FSize), 1) : std::malloc(size_t(FSize))));
        if (!FBits)
            throw EOutOfMemory();
    }
    BuildRowTable();
    if (Pixels == TPixels::WrittenNext)
        ZeroGaps();
}

void TFastBmp::ZeroGaps()
{
    // For Width 5 the stride is 16 and the row 15 bytes, leaving 1 gap byte.
    const size_t Gap = size_t(Stride() - FWidth * 3);
    if (Gap > 0 && FBits)
        for (int Y = 0; Y < FHeight; ++Y)
            std::memset(FRowTable[Y] + size_t(FWidth) * 3, 0, Gap);
}

void TFastBmp::BuildRowTable()
{
    // A failed allocation comes back null rather than throwing, so it raises EOutOfMemory like the
    // pixel block does.
    std::unique_ptr<uint8_t*[]> Table(new (std::nothrow) uint8_t*[size_t(FHeight) + 1]);
    if (!Table)
        throw EOutOfMemory();
    const int64_t Stride = StrideFor(FWidth);
    uint8_t* Base = FBits.get();
    // Stride is 64-bit, so Y * Stride cannot overflow for the tallest pictures.
    for (int Y = 0; Y < FHeight; ++Y)
        Table[Y] = Base ? Base + Y * Stride : nullptr;
    FRowTable = std::move(Table);
}

TFastBmp TFastBmp::CreateBlank(int Width, int Height)
{
    TFastBmp B;
    B.Describe(Width, Height, TPixels::Black);
    return B;
}

TFastBmp TFastBmp::CreateUnset(int Width, int Height)
{
    TFastBmp B;
    B.Describe(Width, Height, TPixels::WrittenNext);
    return B;
}

TFastBmp TFastBmp::Adopt(int Width, int Height, uint8_t* Block)
{
    TFastBmp B;
    // Block is owned before CheckSize runs, so a size error frees it through FreeDeleter.
    B.FBits.reset(Block);
    CheckSize(Width, Height);
    B.FWidth = Width;
    B.FHeight = Height;
    B.FSize = int32_t(PictureSize(Width, Height, BitsPerPixel).Bytes);
    // A picture of 0 bytes frees Block at once and holds null, as the other creators do.
    if (B.FSize == 0)
        B.FBits.reset();
    B.BuildRowTable();
    B.ZeroGaps();
    return B;
}

TFastBmp TFastBmp::CreateFromBitmap(const TRowSource& Bitmap)
{
    TFastBmp B;
    B.Describe(Bitmap.Width(), Bitmap.Height(), TPixels::WrittenNext);
    // Width 0 leaves null rows, so no row is read.
    for (int Y = 0; Y < B.FHeight && B.FWidth > 0; ++Y)
        Bitmap.ReadRow(Y, B.Row(Y));
    return B;
}

TFastBmp TFastBmp::CreateCopy(const TFastBmp& Source)
{
    TFastBmp B;
    B.Describe(Source.FWidth, Source.FHeight, TPixels::WrittenNext);
    // Both blocks have the same size and stride, so one copy carries the gaps too.
    if (B.FSize > 0)
        std::memcpy(B.FBits.get(), Source.FBits.get(), size_t(B.FSize));
    return B;
}

void TFastBmp::GetRow(int Y, TPixel* Line) const
{
    // With Width 0 the row entries are null, so the copy is skipped.
    if (FWidth > 0)
        std::memcpy(Line, FRowTable[Y], size_t(FWidth) * 3);
}

void TFastBmp::PutRow(int Y, const TPixel* Line)
{
    if (FWidth > 0)
        std::memcpy(FRowTable[Y], Line, size_t(FWidth) * 3);
}

void TFastBmp::Draw(TDrawSurface& Surface, int X, int Y) const
{
    // Clip in 64 bits: X + Width may pass the 32-bit range for far-out corners.
    const int64_t Left = std::max<int64_t>(X, 0);
    // For X = -3, FWidth 10 and a surface 5 wide: Left 0, Right 5, so 5 pixels go from source
    // column 3.
    const int64_t Right = std::min<int64_t>(int64_t(X) + FWidth, Surface.Width());
    const int64_t Top = std::max<int64_t>(Y, 0);
    const int64_t Bottom = std::min<int64_t>(int64_t(Y) + FHeight, Surface.Height());
    if (Left >= Right || Top >= Bottom)
        return;
    for (int64_t SY = Top; SY < Bottom; ++SY)
        Surface.WriteSpan(int(Left), int(SY), Row(int(SY - Y)) + (Left - X), int(Right - Left));
}
