/*
 * Builds little-endian TIFF bytes: an eight-byte header pointing at offset 8, then directories of
 * eight entries each, then the pixel data. Gray writes one directory and appends its data right
 * after it. Pages chains directories back to back and ends with one pixel byte that they all
 * share.
 */
#include "tests/support/tiff_bytes.h"

namespace tiff_bytes {

namespace {

// Writes the least significant byte first, which is what the 'II' header declares.
void Put(TBytes& File, uint64_t Value, int Size)
{
    for (int I = 0; I < Size; ++I)
        File.push_back(uint8_t(Value >> (8 * I)));
}

constexpr uint16_t Short = 3, Long = 4;
constexpr uint32_t EntryCount = 8;
// 2 bytes for the entry count, 12 for each entry and 4 for the next offset: 102 bytes.
constexpr uint32_t DirectoryBytes = 2 + 12 * EntryCount + 4;

// One directory of 8-bit gray with its strip at StripAt, the next at Next.
void PutDirectory(TBytes& File, uint32_t Width, uint32_t Height, uint16_t Compression, uint32_t StripAt,
                  uint32_t StripBytes, uint32_t Next)
{
    const struct {
        uint16_t Tag, Type;
        uint32_t Value;
    } Entries[EntryCount] = {
        {256, Long, Width}, {257, Long, Height},  {258, Short, 8},     {259, Short, Compression},
        {262, Short, 1},    {273, Long, StripAt}, {278, Long, Height}, {279, Long, StripBytes},
    };
    Put(File, EntryCount, 2);
    for (const auto& E : Entries) {
        Put(File, E.Tag, 2);
        Put(File, E.Type, 2);
        Put(File, 1, 4);
        Put(File, E.Value, 4);
    }
    Put(File, Next, 4);
}

TBytes Header()
{
    TBytes File = {'I', 'I', 42, 0};
    Put(File, 8, 4);
    return File;
}

}  // namespace

TBytes Gray(uint32_t Width, uint32_t Height, uint16_t Compression, const TBytes& Data, uint32_t StripBytes)
{
    TBytes File = Header();
    PutDirectory(File, Width, Height, Compression, 8 + DirectoryBytes, StripBytes, 0);
    File.insert(File.end(), Data.begin(), Data.end());
    return File;
}

TBytes Pages(uint32_t Pages)
{
    TBytes File = Header();
    // Example: with 3 pages the directories sit at 8, 110 and 212, and the pixel at 314.
    const uint32_t Pixel = 8 + Pages * DirectoryBytes;
    for (uint32_t I = 0; I < Pages; ++I)
        PutDirectory(File, 1, 1, 1, Pixel, 1, I + 1 < Pages ? 8 + (I + 1) * DirectoryBytes : 0);
    File.push_back(0x80);
    return File;
}

}  // namespace tiff_bytes
