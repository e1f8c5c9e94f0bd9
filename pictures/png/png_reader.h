// PNG files to the program's bitmaps, through libspng.
#pragma once

#include <cstdint>
#include <span>

#include "pictures/bitmap.h"
#include "pictures/picture_extent.h"

// The picture of the PNG file in Bytes. A palette picture (of 1, 2, 4 or 8
// bits) becomes an 8-bit bitmap with the file's palette, an 8-bit gray one
// without transparency an 8-bit bitmap with a table of the 256 grays, any
// other a 24-bit bitmap, its 16-bit samples rounded to 8 bits. Transparent
// pixels (alpha, or the tRNS chunk) are laid over Background (0xRRGGBB);
// in a palette picture its entries are, so that it keeps its palette.
// Raises EPictureTooLarge for a picture the program cannot hold, before any
// memory is set aside for it, and EInvalidGraphic with libspng's words for
// anything else that is not whole and sound PNG data.
TBitmap DecodePng(std::span<const uint8_t> Bytes, uint32_t Background);

// What DecodePng would make of the file in Head, from its header chunk alone;
// DecodedBytes counts the bitmap and the decoder's working memory, at most
// what decoding takes. Raises what DecodePng raises for that header.
TPictureExtent ReadPngExtent(const TFileHead& Head);

// Whether FirstBytes begin with the 8-byte PNG signature.
bool HoldsPngSignature(std::span<const uint8_t> FirstBytes);
