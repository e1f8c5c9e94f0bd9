// The headers of a BMP file: the 14-byte file header and the 40-byte info
// header (BITMAPINFOHEADER) or the 12-byte OS/2 one, all little-endian.
#pragma once

#include <cstdint>

inline constexpr uint16_t BmpSignature = 0x4D42;  // "BM"
inline constexpr uint32_t BmpFileHeaderSize = 14;
inline constexpr uint32_t BmpInfoHeaderSize = 40;
inline constexpr uint32_t OS2HeaderSize = 12;
enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

// The fields of a 40-byte info header written by the program (one plane).
struct TBmpInfoHeader {
    int32_t Width = 0;
    int32_t Height = 0;  // positive: bottom row first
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
// Writes the info header, BmpInfoHeaderSize bytes, at At.
void PutBmpInfoHeader(uint8_t* At, const TBmpInfoHeader& Header);
