// What a JPEG written from a JPEG source takes over of the source's metadata
// beside its EXIF block and colour profile.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pictures/jpeg/jpeg_metadata.h"

// Of Source, for a written picture of Width x Height pixels (both at least 1)
// that stands as Orientation (1..8) says: the density, the comments, the
// Photoshop resources as they are, and the XMP packet made true to the
// written picture (see XmpForOutput), with its extension as it is. Exif and
// Icc are left empty, for the caller. A damaged packet is left out with its
// extension, and so is one larger than MaxXmp once made true (a JPEG
// result's marker; other results have no such limit);
// damaged Photoshop resources are left out; an extension that tells of the
// picture's size or orientation is left out, as changing it would give it
// another GUID. Warnings receives a line for each part left out, in words
// for the user, those of Source.LeftOut first. Raises bad_alloc only.
TPictureMetadata MarkersForOutput(const TPictureMetadata& Source, int Width, int Height, int Orientation,
                               std::vector<std::string>& Warnings, size_t MaxXmp = MaxXmpBytes);

// Kept, as MarkersForOutput gives it, without where the photo was taken: its
// XMP packet without the fields XmpWithoutLocation removes; its extension,
// when it has such fields, left out with a line in Warnings, as the GUID the
// packet names it by would have to change with it. The IPTC data is left as
// it is. Raises bad_alloc only.
void RemoveXmpLocation(TPictureMetadata& Kept, std::vector<std::string>& Warnings);

// Kept, as MarkersForOutput gives it, without the IPTC datasets that tell
// where the photo was taken (see PhotoshopWithoutLocation). Markers without
// such datasets stay as they are; otherwise the resources, joined, lose them
// and are cut again into as few markers as hold them (never more than
// before, as they only shrink). Raises bad_alloc only.
void RemoveIptcLocation(TPictureMetadata& Kept);
