// JPEG data to and from the program's bitmaps, through libjpeg.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/graphic.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/picture_extent.h"

struct TJpegHeader {
    int Width = 0;
    int Height = 0;
    bool Gray = false;        // one gray channel
    bool Arithmetic = false;  // arithmetic coded: the data's size does not bound the picture's
};

// Reads only the header. Raises EJPEG "JPEG error #%d: %s".
TJpegHeader ReadJpegHeader(std::span<const uint8_t> Data);

// What DecodeJpeg would make of the file in Head, read no further than its
// header: the picture's size. Raises what DecodeJpeg raises before it sets
// memory aside for the picture.
TPictureExtent ReadJpegExtent(const TFileHead& Head);

// Decodes the whole picture at full size: a 24-bit bitmap for colour files,
// an 8-bit one whose table is the 236 gray levels of libjpeg's one-pass
// quantiser (Floyd-Steinberg dither) for gray files. Four-channel files
// (CMYK, YCCK) are turned into colour: libjpeg hands their channels
// Adobe-inverted (255 is no ink), so red = C x K / 255, green = M x K / 255
// and blue = Y x K / 255, rounded to nearest. Raises EJPEG, and
// EPictureTooLarge before decoding a picture whose pixel memory would pass
// the signed 32-bit range; then, also before decoding, EJPEG with libjpeg's
// code for a premature end of input when the data is too short for any
// coding of the whole picture (see LeastCodedBytes). Damaged data that
// libjpeg reads past with a warning still gives a picture; Warnings, when
// given, then receives libjpeg's texts ("Premature end of JPEG file"), each
// once, in the order they came. A file of more than MaxJpegScans scans (see
// jpeg_decompressor.h) raises EJPEG as libjpeg comes to the scan past them.
// With Least, the picture is decoded at the scale JpegScaleEighths chooses,
// with the same checks and warnings; a truncated file's missing rows are
// white at that scale too.
TBitmap DecodeJpeg(std::span<const uint8_t> Data, std::vector<std::string>* Warnings = nullptr,
                   TLeastSize Least = {});

// The scale, in eighths, at which a picture of Width x Height is decoded so
// as to be at least Least in both directions: 3/8 or 4/8, the smaller that
// is and at which both sides come out whole; 8 (the full size) when neither
// is, or without Least. By measurement on 12-megapixel photos:
// - 1/8 (each block's mean) and 1/4 are too coarse to scale further: their
//   results fall below 40 dB against the exact ones even at 3.5 and 5 times
//   the result's size, where 3/8 stays above 41 dB.
// - 5/8, 6/8 and 7/8 save nothing: libjpeg-turbo has vector code for the
//   full-size and 4/8 transforms, not for theirs, and decoding and scaling
//   at 5/8 takes as long as at the full size, at 6/8 a third longer.
// - At a scale where a side does not come out whole libjpeg rounds it up,
//   its last pixels standing for part of one, and a picture scaled from them
//   would be stretched by up to a pixel: on small photos that costs 5 to
//   10 dB.
int JpegScaleEighths(int Width, int Height, TLeastSize Least);

// Compresses a picture of at least one pixel: its pixels in 24-bit colour
// (table colours for palette bitmaps) as three RGB components, libjpeg's
// defaults, Quality (1..100) with baseline tables forced. The file carries
// Metadata's markers (see TJpegCompressor::WriteMetadata) after libjpeg's
// JFIF marker, which has Metadata's density when it has one; an EXIF block
// without a density (from a file without a JFIF marker) is written first,
// with no JFIF marker, so that it stands where it stood. Without metadata,
// the bytes are those of libjpeg alone. Raises EJPEG, also for a part too
// large for its markers.
std::vector<uint8_t> EncodeJpeg(const TBitmap& Bitmap, int Quality, const TPictureMetadata& Metadata = {});
