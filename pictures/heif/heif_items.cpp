#include "pictures/heif/heif_items.h"

#include <cstring>
#include <optional>

namespace {

uint32_t BigEndian(std::span<const uint8_t> Bytes, size_t At, int Size)
{
    uint32_t Value = 0;
    for (int I = 0; I < Size; ++I)
        Value = Value << 8 | Bytes[At + size_t(I)];
    return Value;
}

// Where the box of Kind begins among the boxes from Start to End, if any.
// A box's 32-bit size counts its 8-byte header; 1 means a 64-bit size
// follows the header, 0 that the box runs to End.
std::optional<size_t> FindBox(std::span<const uint8_t> Bytes, size_t Start, size_t End, const char* Kind)
{
    size_t At = Start;
    while (End - At >= 8) {
        uint64_t Size = BigEndian(Bytes, At, 4);
        if (Size == 1 && End - At >= 16)
            Size = uint64_t(BigEndian(Bytes, At + 8, 4)) << 32 | BigEndian(Bytes, At + 12, 4);
        else if (Size == 0)
            Size = End - At;
        if (std::memcmp(Bytes.data() + At + 4, Kind, 4) == 0)
            return At;
        if (Size < 8 || Size > End - At)
            return std::nullopt;
        At += size_t(Size);
    }
    return std::nullopt;
}

}  // namespace

uint32_t CountHeifItems(std::span<const uint8_t> Bytes)
{
    const std::optional<size_t> Meta = FindBox(Bytes, 0, Bytes.size(), "meta");
    if (!Meta)
        return 0;
    // The meta box is a full box: its boxes follow its version and flags.
    // Where it claims to run past the bytes, its boxes are looked for to their end.
    const uint64_t MetaSize = BigEndian(Bytes, *Meta, 4);
    const size_t MetaEnd = MetaSize >= 12 && MetaSize <= Bytes.size() - *Meta ? *Meta + size_t(MetaSize) : Bytes.size();
    if (MetaEnd - *Meta < 12)
        return 0;
    const std::optional<size_t> Iinf = FindBox(Bytes, *Meta + 12, MetaEnd, "iinf");
    if (!Iinf || MetaEnd - *Iinf < 16)
        return 0;
    // Version 0 counts its entries in 16 bits, later versions in 32.
    return Bytes[*Iinf + 8] == 0 ? BigEndian(Bytes, *Iinf + 12, 2) : BigEndian(Bytes, *Iinf + 12, 4);
}
