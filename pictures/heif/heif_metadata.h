// Reading a HEIF file's metadata (see TPictureMetadata): its primary
// picture's EXIF block, XMP packet and ICC profile.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pictures/picture_metadata.h"

// The metadata of the HEIF file in Data, read with the limits the picture's
// reader has (see THeifFile): a file that reader refuses gives none. Of the
// primary picture, the first EXIF block, put after "Exif\0\0" as a JPEG
// carries it, with its Orientation set to 1 (see below); the first XMP
// packet; the ICC profile of its colour information, when that is one (a
// picture described by colour coefficients alone, "nclx", carries no profile
// to copy). A block larger than its cap (MaxExifBytes, MaxExtendedXmpBytes,
// MaxIccBytes) or damaged is left out with a line in LeftOut. Never raises
// for bad data.
//
// The picture's reader turns and mirrors it as the file's own properties
// say, so its pixels are upright whatever the EXIF block says: a phone
// writes both its turn and an EXIF Orientation that tells the same turn
// again. The block's Orientation is set to 1 here, so that the picture is
// never turned twice and a copied block tells the truth.
TPictureMetadata ReadHeifMetadata(std::span<const uint8_t> Data, std::vector<std::string>* Warnings);
