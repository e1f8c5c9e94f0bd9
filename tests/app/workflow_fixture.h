// Pictures on disk for the workflow tests: small BMP files written into a
// fresh temporary folder, so that every test goes the whole way from file
// to preview picture as the window does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/geometry.h"
#include "app/load_picture.h"
#include "pictures/bitmap.h"
#include "tests/support/temp_folder.h"

// A 24-bit picture with smooth gradients and some noise, different for each Seed.
TBitmap PhotoLike(int Width, int Height, uint32_t Seed);

// An 8-bit picture using the given colour table, every index in turn.
TBitmap Paletted(int Width, int Height, const std::vector<TRGBQuad>& Table);

// The options of the window's first run with the given box.
TScaleOptions BoxOptions(int BoxWidth, int BoxHeight);

// Every byte of a buffer's pixel memory.
std::vector<uint8_t> Bytes(const TFastBmp& B);

// The source buffer of a picture file, as the session makes it.
TFastBmp SourceOf(const std::string& FileName);
