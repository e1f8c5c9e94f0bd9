// What the JPEG writer's fuzzer does with one input, and what the test suite
// does again with every input kept from its findings: the input chooses a
// bitmap (its size, its format and colour table or masks, its pixels) and a
// quality; the bitmap is compressed as a JPEG result is, and the file must
// read back as a colour picture of the bitmap's size, without a warning.
// Every bitmap must compress: nothing may raise, crash, leak or hang.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/require.h"
#include "pictures/bitmap.h"
#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/jpeg/jpeg_image.h"

namespace KelvaneFuzz {

// The longest side of a bitmap: enough for every block layout and restart of
// libjpeg's, small enough that each input stays cheap.
constexpr int MaxWriterSide = 300;

// The formats an input chooses among: palette bitmaps of 1, 4 and 8 bits,
// 8-bit gray (a table of all 256 levels), 16 and 32 bits with their plain or
// chosen masks, and 24 bits.
enum class TWriterFormat { Bits1, Bits4, Bits8, Gray8, Bits16, Bits24, Bits32, Count };

// The input's bytes in order, 0 once they run out.
class TInputBytes {
public:
    explicit TInputBytes(std::span<const uint8_t> Data) : FData(Data) {}
    uint8_t Next() { return FPos < FData.size() ? FData[FPos++] : 0; }
    uint32_t Next32()
    {
        uint32_t Value = 0;
        for (int I = 0; I < 4; ++I)
            Value = Value << 8 | Next();
        return Value;
    }
    int Side()
    {
        const int Low = Next();
        return 1 + (Low | Next() << 8) % MaxWriterSide;
    }
    // What is left, to be repeated over the pixels.
    std::span<const uint8_t> Rest() const { return FData.subspan(FPos); }

private:
    std::span<const uint8_t> FData;
    size_t FPos = 0;
};

struct TWriterInput {
    TBitmap Bitmap;
    int Quality;
};

// Bytes 0-1 and 2-3: width and height; 4: quality; 5: format; then the
// format's colour table (a count, four bytes an entry: indices past it show
// black) or masks (a flag, twelve bytes); the rest repeated over every row.
inline TWriterInput ReadWriterInput(std::span<const uint8_t> Data)
{
    TInputBytes Input(Data);
    const int Width = Input.Side();
    const int Height = Input.Side();
    const int Quality = 1 + Input.Next() % 100;
    const auto Format = TWriterFormat(Input.Next() % int(TWriterFormat::Count));
    TBitmap Bitmap;
    std::vector<TRGBQuad> Table;
    switch (Format) {
    case TWriterFormat::Bits1:
    case TWriterFormat::Bits4:
    case TWriterFormat::Bits8: {
        const int Bits = Format == TWriterFormat::Bits1 ? 1 : Format == TWriterFormat::Bits4 ? 4 : 8;
        const int Count = Input.Next() % ((1 << Bits) + 1);
        for (int I = 0; I < Count; ++I)
            Table.push_back(TRGBQuad{Input.Next(), Input.Next(), Input.Next(), Input.Next()});
        Bitmap.SetFormat(Bits, Table);
        break;
    }
    case TWriterFormat::Gray8:
        for (int I = 0; I < 256; ++I)
            Table.push_back(TRGBQuad{uint8_t(I), uint8_t(I), uint8_t(I), 0});
        Bitmap.SetFormat(8, Table);
        break;
    case TWriterFormat::Bits16:
    case TWriterFormat::Bits32:
        Bitmap.SetFormat(Format == TWriterFormat::Bits16 ? 16 : 32, {});
        if (Input.Next() & 1)
            Bitmap.SetMasks(TColorMasks{Input.Next32(), Input.Next32(), Input.Next32()});
        break;
    case TWriterFormat::Bits24:
    case TWriterFormat::Count: Bitmap.SetFormat(24, {}); break;
    }
    Bitmap.AllocateUnset(Width, Height);
    const std::span<const uint8_t> Rest = Input.Rest();
    size_t Next = 0;
    for (int Y = 0; Y < Height; ++Y) {
        uint8_t* Row = Bitmap.ScanLine(Y);
        for (int I = 0; I < Bitmap.RowBytes(); ++I, ++Next)
            Row[I] = Rest.empty() ? 0 : Rest[Next % Rest.size()];
    }
    return {std::move(Bitmap), Quality};
}

inline void ExerciseJpegWriter(const uint8_t* Data, size_t Size)
{
    const TWriterInput Input = ReadWriterInput({Data, Size});
    const TBitmap& Bitmap = Input.Bitmap;
    const std::vector<uint8_t> File = CompressBitmap(Bitmap, Input.Quality, {});
    const TJpegHeader Header = ReadJpegHeader(File);
    Require(Header.Width == Bitmap.Width() && Header.Height == Bitmap.Height() && !Header.Gray && !Header.Arithmetic);
    std::vector<std::string> Warnings;
    const TBitmap Back = DecodeJpeg(File, &Warnings);
    Require(Back.BitsPerPixel() == 24 && Back.Width() == Bitmap.Width() && Back.Height() == Bitmap.Height() &&
            Warnings.empty());
}

}  // namespace KelvaneFuzz
