// Writing a bitmap as a lossy WebP file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/picture_metadata.h"

// Writes Picture (any format, written as its 24-bit colours) as a lossy WebP
// file of Quality (1..100, as for JPEG), atomically: a failed write leaves
// the file that stood there, or none. The same picture and quality give the
// same bytes every time. Raises EInvalidGraphic "There is no picture to
// write" for an empty bitmap and for one WebP cannot hold (a side over
// 16383), EFCreateError "Cannot create file ..." when the file cannot be
// written, EOutOfMemory when the encoder runs out of memory.
//
// Of Metadata the file carries what WebP can hold, in the chunks of its
// extended format: the profile as ICCP, the EXIF block as EXIF (without its
// "Exif\0\0" header; a block that lacks it is left out) and the XMP packet
// as "XMP ". The density, the comments, the extended XMP and the Photoshop
// resources have no place in a WebP file and are never written. Without any
// of the three the file is the simple format's, as it always was.
void WriteWebpFile(const TBitmap& Picture, const std::string& FileName, int Quality,
                   const TPictureMetadata& Metadata = {});

// The bytes WriteWebpFile writes; raises as it does, but never EFCreateError.
std::vector<uint8_t> EncodeWebp(const TBitmap& Picture, int Quality, const TPictureMetadata& Metadata = {});
