// The program's bitmaps to PNG files, through libspng; lossless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/bitmap.h"

// The PNG file of Picture: a 1-, 4- or 8-bit palette bitmap as a palette PNG
// of the same depth, any other as 8-bit RGB. Raises EInvalidGraphic for an
// empty bitmap.
std::vector<uint8_t> EncodePng(const TBitmap& Picture);

// Writes EncodePng(Picture) atomically: a failed write leaves what stood at
// FileName, and raises EFCreateError "Cannot create file ...".
void WritePngFile(const TBitmap& Picture, const std::string& FileName);
