/*
 * Unpacks the 70 raw header bytes into TPCXHeader at fixed offsets, reading the 16-bit fields
 * little-endian.
 */
#include "pictures/pcx/pcx_header.h"

#include <cstring>

#include "pictures/little_endian.h"

namespace {

int16_t I16(const uint8_t* P)
{
    // The unsigned 16-bit value is reinterpreted as signed, so 0xFFFF reads as -1.
    return int16_t(GetLE16(P));
}

}  // namespace

TPCXHeader TPCXHeader::FromBytes(const uint8_t* Raw)
{
    TPCXHeader H;
    H.Manufacturer = Raw[0];
    H.Version = Raw[1];
    H.Encoding = Raw[2];
    H.BitsPerPixel = Raw[3];
    H.XMin = I16(Raw + 4);
    H.YMin = I16(Raw + 6);
    H.XMax = I16(Raw + 8);
    H.YMax = I16(Raw + 10);
    H.HDpi = I16(Raw + 12);
    H.VDpi = I16(Raw + 14);
    std::memcpy(H.ColorMap, Raw + 16, sizeof H.ColorMap);
    H.Reserved = Raw[64];
    H.NPlanes = Raw[65];
    H.BytesPerLine = I16(Raw + 66);
    H.PaletteInfo = I16(Raw + 68);
    return H;
}
