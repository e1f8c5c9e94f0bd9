// Reading a TIFF file's metadata (see TPictureMetadata) from the tags of its
// first page.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pictures/picture_metadata.h"

// The metadata of the TIFF data in Data, read with the limits the picture's
// reader has (see TTiffSession): data that reader cannot open gives none. Of
// the first page: its ICC profile, its XMP packet and its Photoshop
// resources (where IPTC data lives; IPTC data that stands alone in the
// IPTC-NAA tag, as ExifTool writes it, becomes their IPTC resource when they
// hold none), cut into pieces of at most MaxPhotoshopBytes, as JPEG markers
// would carry them. A part larger than its
// cap (MaxIccBytes, MaxExtendedXmpBytes) or damaged is left out with a line
// in LeftOut. A TIFF file holds no EXIF block to copy, only tags of its own
// among its picture's; none is made from them. Never raises for bad data.
TPictureMetadata ReadTiffMetadata(std::span<const uint8_t> Data, std::vector<std::string>* Warnings);
