// Reading a PNG file's metadata (see TPictureMetadata) through libspng.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pictures/picture_metadata.h"

// The metadata of PNG data: the eXIf chunk (with "Exif\0\0" put before it),
// the iCCP chunk's profile, the XMP packet of the iTXt chunk whose keyword is
// "XML:com.adobe.xmp", the text of the tEXt, zTXt and iTXt chunks whose
// keyword is "Comment", and the pHYs density when it is a whole number of
// pixels per centimetre. Chunks after the image data are read too, the
// image data inflated (not kept) to reach them. A part larger than a JPEG
// result could hold (see jpeg_metadata.h) is left out, and damaged chunks
// leave out what libspng could not read; both with a line in LeftOut. Data
// that is not PNG, or whose header libspng refuses, gives none. Never raises
// for bad data; Warnings is not written to.
TPictureMetadata ReadPngMetadata(std::span<const uint8_t> Data, std::vector<std::string>* Warnings = nullptr);
