// Reading a WebP file's metadata (see TPictureMetadata) through libwebpdemux.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pictures/picture_metadata.h"

// The metadata of WebP data: the first EXIF chunk (with "Exif\0\0" put
// before it when it does not begin so), the ICCP chunk's profile and the
// first "XMP " chunk's packet. A part larger than a JPEG result could hold
// (see jpeg_metadata.h) is left out, and so is what a damaged or truncated
// file does not hold whole; both with a line in LeftOut. Data that is not
// WebP gives none. Never raises for bad data; Warnings is not written to.
TPictureMetadata ReadWebpMetadata(std::span<const uint8_t> Data, std::vector<std::string>* Warnings = nullptr);
