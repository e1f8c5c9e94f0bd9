#include "pictures/tiff/tiff_pages.h"

#include <unordered_set>

namespace {

// The Size-byte number at At in the file's byte order; false when the file
// ends before it.
bool ReadNumber(std::span<const uint8_t> Bytes, uint64_t At, int Size, bool BigEndian, uint64_t& Value)
{
    if (At > Bytes.size() || Bytes.size() - At < uint64_t(Size))
        return false;
    Value = 0;
    for (int I = 0; I < Size; ++I) {
        const uint64_t Byte = Bytes[size_t(At) + size_t(BigEndian ? I : Size - 1 - I)];
        Value = Value << 8 | Byte;
    }
    return true;
}

}  // namespace

TTiffPages CountTiffPages(std::span<const uint8_t> Bytes)
{
    TTiffPages Pages;
    if (Bytes.size() < 8)
        return Pages;
    const bool BigEndian = Bytes[0] == 'M';
    uint64_t Version = 0;
    ReadNumber(Bytes, 2, 2, BigEndian, Version);
    const bool Big = Version == 43;
    // Classic TIFF: a 2-byte entry count, entries of 12 bytes, a 4-byte next
    // offset; BigTIFF: 8, 20 and 8.
    const int OffsetSize = Big ? 8 : 4;
    const int CountSize = Big ? 8 : 2;
    const uint64_t EntrySize = Big ? 20 : 12;
    uint64_t Offset = 0;
    if (!ReadNumber(Bytes, Big ? 8 : 4, OffsetSize, BigEndian, Offset))
        return Pages;
    std::unordered_set<uint64_t> Seen;
    while (Offset != 0 && Seen.insert(Offset).second) {
        uint64_t Entries = 0;
        if (!ReadNumber(Bytes, Offset, CountSize, BigEndian, Entries) || Entries > Bytes.size())
            break;
        if (Pages.Count == MaxCountedPages) {
            Pages.Capped = true;
            break;
        }
        ++Pages.Count;
        if (!ReadNumber(Bytes, Offset + uint64_t(CountSize) + Entries * EntrySize, OffsetSize, BigEndian, Offset))
            break;
    }
    return Pages;
}
