// The first 70 bytes of a PCX file, the part of its header the reader uses.
// Multi-byte values are little-endian; XMin to YMax and BytesPerLine are signed.
#pragma once

#include <cstddef>
#include <cstdint>

struct TPCXHeader {
    static constexpr size_t Bytes = 70;

    uint8_t Manufacturer = 0;  // 10 for a PCX file
    uint8_t Version = 0;
    uint8_t Encoding = 0;      // not used: the data is always run-length decoded
    uint8_t BitsPerPixel = 0;
    int16_t XMin = 0;
    int16_t YMin = 0;
    int16_t XMax = 0;
    int16_t YMax = 0;
    int16_t HDpi = 0;
    int16_t VDpi = 0;
    uint8_t ColorMap[48] = {};  // 16 entries of red, green, blue
    uint8_t Reserved = 0;
    uint8_t NPlanes = 0;
    int16_t BytesPerLine = 0;   // bytes of one plane of one scan line, as encoded
    int16_t PaletteInfo = 0;

    // The header held in Raw (70 bytes; bytes a short file lacks are 0).
    static TPCXHeader FromBytes(const uint8_t* Raw);
};
