// The program's bitmaps to PNG files, through libspng; lossless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/picture_metadata.h"

// The PNG file of Picture: a 1-, 4- or 8-bit palette bitmap as a palette PNG
// of the same depth, any other as 8-bit RGB. Raises EInvalidGraphic for an
// empty bitmap.
//
// Of Metadata it carries what a PNG file can hold, every part before the
// pixels: the EXIF block as an eXIf chunk (without its "Exif\0\0" header; a
// block that lacks the header or a TIFF header is left out), the profile as
// an iCCP chunk, the XMP packet as an uncompressed iTXt chunk of keyword
// "XML:com.adobe.xmp" (a packet holding a NUL, which is no XML, is left
// out), a density of pixels per inch or centimetre as a pHYs chunk in pixels
// per metre (rounded; a density of the pixels' aspect alone as a pHYs chunk
// of no unit, but for square pixels), and each comment as a tEXt chunk of
// keyword "Comment" - but one that tEXt cannot hold (a byte that is no
// printable Latin-1 character or line feed), which is left out. The extended
// XMP and the Photoshop resources have no place in a PNG file and are never
// written. Without metadata the file is as it always was.
std::vector<uint8_t> EncodePng(const TBitmap& Picture, const TPictureMetadata& Metadata = {});

// Writes EncodePng(Picture, Metadata) atomically: a failed write leaves what
// stood at FileName, and raises EFCreateError "Cannot create file ...".
void WritePngFile(const TBitmap& Picture, const std::string& FileName, const TPictureMetadata& Metadata = {});
