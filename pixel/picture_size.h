// The size of a picture's pixel memory and the bound on it. Rows are padded
// to a multiple of 4 bytes, and a picture holds at most 2147483647 bytes, so
// that every count and offset of its bytes fits a signed 32-bit integer. The
// same bound holds for the memory a decoder sets aside for a picture, and,
// with room for the headers and tables around the pixels, for a picture file
// as it is read.
#pragma once

#include <cstdint>

// The most bytes a picture may hold: 2^31 - 1.
inline constexpr int64_t MaxPictureBytes = INT32_MAX;

// Bytes of one row of Width pixels of BitsPerPixel bits each, rounded up to a
// multiple of 4 bytes.
constexpr int64_t RowBytesFor(int64_t Width, int BitsPerPixel)
{
    return (Width * BitsPerPixel + 31) / 32 * 4;
}

struct TPictureSize {
    uint64_t Bytes = 0;  // Height rows of RowBytesFor(Width, BitsPerPixel)
    bool Fits = false;   // Bytes is at most MaxPictureBytes
};

// The pixel memory of a picture of Width x Height pixels (neither negative) of
// BitsPerPixel bits (at most 32), and whether a picture may hold it. The count
// is exact for every pair of int sides: it stays below 2^64.
constexpr TPictureSize PictureSize(int64_t Width, int64_t Height, int BitsPerPixel)
{
    const uint64_t Bytes = uint64_t(RowBytesFor(Width, BitsPerPixel)) * uint64_t(Height);
    return TPictureSize{Bytes, Bytes <= uint64_t(MaxPictureBytes)};
}
