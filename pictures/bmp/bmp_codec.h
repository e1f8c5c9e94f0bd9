// BMP files to and from the program's bitmaps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/picture_extent.h"

class TStream;

// The BMP reader: an empty stream gives an empty bitmap; otherwise the BMP
// file from the stream's position. Windows headers of any size from 16 bytes
// on and the 12-byte OS/2 header; 1, 4, 8, 16, 24 and 32 bits per pixel with
// the file's colour table, masks, resolution and header form; run-length
// coded 8- and 4-bit pictures expanded to 24 bits. Raises EInvalidGraphic
// "Bitmap image is not valid", also for a picture far larger than its pixel
// data could fill (before any memory is set aside for it), EReadError for a
// file that ends within its headers or table, and EPictureTooLarge for a
// picture whose pixel memory would pass the signed 32-bit range.
TBitmap DecodeBmp(TStream& Stream);

// What DecodeBmp would make of the BMP file that begins at byte Start of the
// file in Head, from the fields of its headers and its length alone: the
// picture's size, or 0 x 0 where no byte is left. Raises what DecodeBmp
// raises before it sets memory aside for the pixels.
TPictureExtent ReadBmpExtent(const TFileHead& Head, uint64_t Start);

// The BMP file of Bitmap: a 40-byte info header (or the 12-byte OS/2 header
// for a bitmap read in that form), the masks of a bitmap that carries them,
// the colour table, and the rows bottom row first, uncompressed. Raises
// EInvalidGraphic for an empty bitmap.
std::vector<uint8_t> EncodeBmp(const TBitmap& Bitmap);

// Writes EncodeBmp(Bitmap) atomically; an empty bitmap writes no file and raises.
void WriteBmpFile(const TBitmap& Bitmap, const std::string& FileName);
