// A TIFF picture's samples to the program's pixels: 16 bits rounded to 8,
// CMYK made RGB, transparent pixels laid over the background colour.
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/tiff/tiff_layout.h"

class TTiffSession;

// The bitmap's colour table: the 256 grays for an 8-bit gray picture, the
// colour map (of 16-bit entries rounded to 8 bits) for a palette one, none
// for the others.
std::vector<TRGBQuad> TiffColorTable(const TTiffSession& Session, const TTiffLayout& Layout);

// One stored row of Layout's samples into the bitmap's row To (B,G,R for 24
// bits), laid over Background (0xRRGGBB) where it has alpha. Not for Rgba.
void ConvertTiffRow(const TTiffLayout& Layout, const uint8_t* Row, uint8_t* To, uint32_t Background);

// One row of libtiff's RGBA reader (premultiplied R,G,B,A packed in 32-bit
// words) laid over Background into the 24-bit row To.
void ConvertRgbaRow(const uint32_t* Row, int Width, uint8_t* To, uint32_t Background);
