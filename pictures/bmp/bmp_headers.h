// The headers of a BMP file, all little-endian: the 14-byte file header, then
// the 40-byte Windows info header (BITMAPINFOHEADER; the longer Windows
// headers begin with it, and from 52 bytes on hold the colour masks) or the
// 12-byte OS/2 one. Their fields and places are defined here once, for the
// reader and the writers alike.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pictures/bitmap.h"

inline constexpr uint16_t BmpSignature = 0x4D42;  // "BM"
inline constexpr uint32_t BmpFileHeaderSize = 14;
inline constexpr uint32_t BmpInfoHeaderSize = 40;
inline constexpr uint32_t OS2HeaderSize = 12;
inline constexpr uint32_t BmpMasksInHeaderSize = 52;  // Windows headers this long hold the masks
inline constexpr uint32_t BmpMasksSize = 12;          // the three 32-bit masks, red, green, blue
enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

// The fields of an info header. An OS/2 header holds the first five; a
// Windows header shorter than 40 bytes lacks the later ones, which count as
// 0. The defaults are those of a 40-byte header of one plane.
struct TBmpInfoHeader {
    uint32_t Size = BmpInfoHeaderSize;
    int32_t Width = 0;
    int32_t Height = 0;  // positive: bottom row first
    uint32_t Planes = 1;
    uint32_t BitCount = 0;
    uint32_t Compression = BI_RGB;
    uint32_t SizeImage = 0;
    int32_t XPelsPerMeter = 0;
    int32_t YPelsPerMeter = 0;
    uint32_t ClrUsed = 0;
    uint32_t ClrImportant = 0;
};

// Writes the file header, BmpFileHeaderSize bytes, at At.
void PutBmpFileHeader(uint8_t* At, uint32_t FileSize, uint32_t OffBits);
// The signature and the pixels' offset (bfOffBits) of the file header at At.
uint16_t GetBmpSignature(const uint8_t* At);
uint32_t GetBmpOffBits(const uint8_t* At);

// Writes Header as a 40-byte Windows info header at At; its Size must be
// BmpInfoHeaderSize.
void PutBmpInfoHeader(uint8_t* At, const TBmpInfoHeader& Header);
// The fields of the Windows info header whose first Length bytes are at At
// (from its size field on, up to 40); the fields at or past Length count as 0.
TBmpInfoHeader GetBmpInfoHeader(const uint8_t* At, size_t Length);

// Writes Header's fields as a 12-byte OS/2 header at At (Width and Height in
// 16 bits); its Size must be OS2HeaderSize.
void PutOS2Header(uint8_t* At, const TBmpInfoHeader& Header);
// The fields of the 12-byte OS/2 header at At.
TBmpInfoHeader GetOS2Header(const uint8_t* At);

// The masks, BmpMasksSize bytes at At: at offset BmpInfoHeaderSize of a
// Windows header of BmpMasksInHeaderSize bytes or more, else right after the
// info header.
void PutBmpMasks(uint8_t* At, const TColorMasks& Masks);
TColorMasks GetBmpMasks(const uint8_t* At);
