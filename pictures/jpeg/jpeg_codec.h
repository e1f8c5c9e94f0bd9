// JPEG data to and from the program's bitmaps, through libjpeg.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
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
TBitmap DecodeJpeg(std::span<const uint8_t> Data, std::vector<std::string>* Warnings = nullptr);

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
