// TFastBmp: the pixel engine's picture. A top-down raster of 24-bit pixels
// (blue, green, red) in one zero-filled block; every row is Width * 3 bytes
// followed by Width mod 4 gap bytes, so a row starts on a multiple of 4.
// A table of row addresses reaches any row with one lookup.
//
// The operations test no coordinates: callers keep 0 <= X < Width and
// 0 <= Y < Height and hand the row operations lines of Width pixels.
// A buffer of Width 0 or Height 0 is valid and owns no pixel memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "pixel/picture_size.h"
#include "pixel/pixel.h"
#include "pixel/surfaces.h"

// A resampling filter: one single-precision value to another.
using TFilterFunction = float (*)(float Value);

class TFastBmp {
public:
    // A black buffer of the given size. Raises EPictureTooLarge when its
    // pixel memory would reach 2^31 bytes, EOutOfMemory when it cannot be had.
    static TFastBmp CreateBlank(int Width, int Height);
    // A buffer whose pixels hold anything until the caller writes every one
    // of them (its gaps are 0): for a pass that fills it whole.
    static TFastBmp CreateUnset(int Width, int Height);
    // A buffer over Block, which it takes over and frees with std::free:
    // StrideFor(Width) * Height bytes from malloc holding the rows top first
    // (their gap bytes are set to 0). Raises as CreateBlank does, after
    // freeing Block.
    static TFastBmp Adopt(int Width, int Height, uint8_t* Block);
    // A buffer of Source's size holding its rows, top row first.
    static TFastBmp CreateFromBitmap(const TRowSource& Bitmap);
    // An independent buffer equal to Source byte for byte, gaps included.
    static TFastBmp CreateCopy(const TFastBmp& Source);

    TFastBmp(TFastBmp&&) noexcept = default;
    TFastBmp& operator=(TFastBmp&&) noexcept = default;
    TFastBmp(const TFastBmp&) = delete;
    TFastBmp& operator=(const TFastBmp&) = delete;
    ~TFastBmp() = default;

    static constexpr int BitsPerPixel = 8 * int(sizeof(TPixel));
    // Raises EPictureTooLarge when a buffer of Width x Height pixels could not
    // be held (its pixel memory would pass 2147483647 bytes), EError when a
    // side is negative: what every constructor checks before it takes memory.
    static void CheckSize(int Width, int Height);
    // Bytes per row: Width * 3 rounded up to a multiple of 4, that is
    // Width * 3 + Width mod 4.
    static constexpr int64_t StrideFor(int Width) { return RowBytesFor(Width, BitsPerPixel); }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Stride() const { return int(StrideFor(FWidth)); }
    int32_t Size() const { return FSize; }
    uint8_t* Bits() { return FBits.get(); }
    const uint8_t* Bits() const { return FBits.get(); }

    TPixel* Row(int Y) { return reinterpret_cast<TPixel*>(FRowTable[Y]); }
    const TPixel* Row(int Y) const { return reinterpret_cast<const TPixel*>(FRowTable[Y]); }
    void GetRow(int Y, TPixel* Line) const;
    void PutRow(int Y, const TPixel* Line);
    TPixel GetPixel(int X, int Y) const { return Row(Y)[X]; }
    void SetPixel(int X, int Y, TPixel Pixel) { Row(Y)[X] = Pixel; }

    // Puts the whole buffer unscaled with its top-left corner at (X, Y) of
    // Surface; what falls outside the surface is cut off.
    void Draw(TDrawSurface& Surface, int X, int Y) const;

    // Resizing (each reads this buffer and overwrites every pixel of Dest).
    void Resize(TFastBmp& Dest) const;
    void FilteredResize(TFastBmp& Dest, TFilterFunction Filter, float Support) const;

    // Geometric transforms.
    void Tile(TFastBmp& Dest) const;
    void Flip();
    void Flop();
    void RotateCW();
    void RotateCCW();

    // Tone and texture effects, in place.
    void Blur(int Amount);
    void Convolve(int Distance, int UpperLeft, int UpperRight, int LowerLeft, int LowerRight, int Middle);
    void Sharpen(int Amount);
    // Spray draws from the program's generator, or from Generator: a state
    // of the same sequence, left where the draws end.
    void Spray(int Amount);
    void Spray(int Amount, uint32_t& Generator);
    void Grayscale();

private:
    struct FreeDeleter {
        void operator()(uint8_t* P) const noexcept;
    };

    TFastBmp() = default;
    // What a new buffer's pixels hold: black, or anything until the caller
    // writes every one of them next. The gap bytes are 0 either way.
    enum class TPixels { Black, WrittenNext };
    // Sets the size, obtains pixel memory and builds the row table.
    void Describe(int Width, int Height, TPixels Pixels);
    void BuildRowTable();
    void ZeroGaps();

    int FWidth = 0;
    int FHeight = 0;
    int32_t FSize = 0;
    std::unique_ptr<uint8_t, FreeDeleter> FBits;
    std::unique_ptr<uint8_t*[]> FRowTable;
};
