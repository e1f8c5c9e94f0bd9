// What a result takes over of its source's metadata: the one place that
// decides it, by the result's format and the options, for every format the
// program writes.
#pragma once

#include <string>
#include <vector>

#include "app/geometry.h"
#include "app/result_format.h"
#include "pictures/picture.h"
#include "pictures/picture_metadata.h"

// Of Source, what a result in Format of Width x Height pixels (both at least
// 1), written as Options say, carries. A BMP result carries nothing; a JPEG,
// PNG or WebP result:
// - with KeepProfile, KeepMetadata or StripLocation, the colour profile -
//   never with ToSrgb, whose pixels are no longer in the profile's space;
// - with KeepMetadata or StripLocation (CopiesMetadata), also the EXIF block
//   with its sizes and orientation those of the written picture and no
//   thumbnail (see ExifForOutput), and the XMP packet made true to the
//   written picture (see MarkersForOutput; for a JPEG result no larger than
//   one marker holds); with StripLocation both without where the photo was
//   taken;
// - a JPEG result, also the packet's extension, the Photoshop resources (the
//   IPTC data, without its location fields with StripLocation), the comments
//   and the density;
// - a PNG result, also the comments and the density. Neither a PNG nor a
//   WebP result has a place for the Photoshop resources, which are left out
//   without a word (photo programs write the IPTC fields into the XMP packet
//   too, and nearly every photo would warn); the packet's extension, which
//   would have to be merged into the packet, is left out with a line in
//   Warnings.
// Warnings receives a line for each part left out, in words for the user.
// Raises bad_alloc only.
TPictureMetadata KeptMetadata(const TPictureMetadata& Source, TResultFormat Format, int Width, int Height,
                              const TScaleOptions& Options, std::vector<std::string>& Warnings);

// What the composed Preview, written in Format as Options say, carries of
// Source: KeptMetadata at the preview's size; nothing for a preview without
// pixels, which is not written.
TPictureMetadata KeptMetadataOf(const TPicture& Preview, const TPictureMetadata& Source, TResultFormat Format,
                                const TScaleOptions& Options, std::vector<std::string>& Warnings);
