// Little-endian values in byte buffers: the byte order of BMP and PCX files
// and of the 16- and 32-bit pixels of a bitmap. The 16- and 32-bit reads are
// written out, as they serve the pixel loops.
#pragma once

#include <cstddef>
#include <cstdint>

inline uint16_t GetLE16(const uint8_t* P)
{
    return uint16_t(P[0] | P[1] << 8);
}

inline uint32_t GetLE32(const uint8_t* P)
{
    return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}

// The value of the first Count bytes at P (Count at most 4).
inline uint32_t GetLE(const uint8_t* P, size_t Count)
{
    uint32_t Value = 0;
    for (size_t I = 0; I < Count; ++I)
        Value |= uint32_t(P[I]) << (8 * I);
    return Value;
}

// Stores the low Count bytes of Value (Count at most 4).
inline void PutLE(uint8_t* P, uint32_t Value, size_t Count)
{
    for (size_t I = 0; I < Count; ++I)
        P[I] = uint8_t(Value >> (8 * I));
}

// Stores the low 16 bits of Value.
inline void PutLE16(uint8_t* P, uint32_t Value)
{
    PutLE(P, Value, 2);
}

inline void PutLE32(uint8_t* P, uint32_t Value)
{
    PutLE(P, Value, 4);
}
