#include "pictures/bmp/bmp_headers.h"

#include <algorithm>
#include <type_traits>

#include "pictures/little_endian.h"

namespace {

// A field's place in its header: its offset from the header's first byte and
// its width in bytes.
struct TPlace {
    size_t Offset;
    size_t Width;
};

constexpr TPlace BfType{0, 2};
constexpr TPlace BfSize{2, 4};
constexpr TPlace BfReserved{6, 4};  // two reserved words
constexpr TPlace BfOffBits{10, 4};

// Visit(Place, Field) for every field of a 40-byte Windows info header, in
// the order of the file: the one list that reading and writing go by.
template <typename THeader, typename TVisit>
void EachInfoField(THeader& H, TVisit&& Visit)
{
    Visit(TPlace{0, 4}, H.Size);
    Visit(TPlace{4, 4}, H.Width);
    Visit(TPlace{8, 4}, H.Height);
    Visit(TPlace{12, 2}, H.Planes);
    Visit(TPlace{14, 2}, H.BitCount);
    Visit(TPlace{16, 4}, H.Compression);
    Visit(TPlace{20, 4}, H.SizeImage);
    Visit(TPlace{24, 4}, H.XPelsPerMeter);
    Visit(TPlace{28, 4}, H.YPelsPerMeter);
    Visit(TPlace{32, 4}, H.ClrUsed);
    Visit(TPlace{36, 4}, H.ClrImportant);
}

// The same for the 12-byte OS/2 header.
template <typename THeader, typename TVisit>
void EachOS2Field(THeader& H, TVisit&& Visit)
{
    Visit(TPlace{0, 4}, H.Size);
    Visit(TPlace{4, 2}, H.Width);
    Visit(TPlace{6, 2}, H.Height);
    Visit(TPlace{8, 2}, H.Planes);
    Visit(TPlace{10, 2}, H.BitCount);
}

void Put(uint8_t* At, TPlace Place, uint32_t Value)
{
    PutLE(At + Place.Offset, Value, Place.Width);
}

// The field at Place of the Length bytes at At; the bytes past Length count as 0.
uint32_t Get(const uint8_t* At, size_t Length, TPlace Place)
{
    return Place.Offset < Length ? GetLE(At + Place.Offset, std::min(Place.Width, Length - Place.Offset)) : 0;
}

// Writers and readers of one field whatever its type: a signed field is
// stored in two's complement, and a 16-bit one holds the low 16 bits.
auto Writer(uint8_t* At)
{
    return [At](TPlace Place, auto Value) { Put(At, Place, uint32_t(Value)); };
}

auto Reader(const uint8_t* At, size_t Length)
{
    return [At, Length](TPlace Place, auto& Field) {
        Field = std::remove_reference_t<decltype(Field)>(Get(At, Length, Place));
    };
}

}  // namespace

void PutBmpFileHeader(uint8_t* At, uint32_t FileSize, uint32_t OffBits)
{
    Put(At, BfType, BmpSignature);
    Put(At, BfSize, FileSize);
    Put(At, BfReserved, 0);
    Put(At, BfOffBits, OffBits);
}

uint16_t GetBmpSignature(const uint8_t* At)
{
    return uint16_t(Get(At, BmpFileHeaderSize, BfType));
}

uint32_t GetBmpOffBits(const uint8_t* At)
{
    return Get(At, BmpFileHeaderSize, BfOffBits);
}

void PutBmpInfoHeader(uint8_t* At, const TBmpInfoHeader& Header)
{
    EachInfoField(Header, Writer(At));
}

TBmpInfoHeader GetBmpInfoHeader(const uint8_t* At, size_t Length)
{
    TBmpInfoHeader Header;
    EachInfoField(Header, Reader(At, Length));
    return Header;
}

void PutOS2Header(uint8_t* At, const TBmpInfoHeader& Header)
{
    EachOS2Field(Header, Writer(At));
}

TBmpInfoHeader GetOS2Header(const uint8_t* At)
{
    TBmpInfoHeader Header;
    EachOS2Field(Header, Reader(At, OS2HeaderSize));
    return Header;
}

void PutBmpMasks(uint8_t* At, const TColorMasks& Masks)
{
    PutLE32(At, Masks.Red);
    PutLE32(At + 4, Masks.Green);
    PutLE32(At + 8, Masks.Blue);
}

TColorMasks GetBmpMasks(const uint8_t* At)
{
    return TColorMasks{GetLE32(At), GetLE32(At + 4), GetLE32(At + 8)};
}
