// Reading a JPEG file's metadata (see TPictureMetadata) from its header, and
// the most each of its markers can carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/picture_metadata.h"

// The most an EXIF block can hold: one marker's payload.
constexpr size_t MaxExifBytes = 65533;
// The most an ICC profile can hold: 255 APP2 markers, each numbering its
// piece in 14 bytes ("ICC_PROFILE\0", its number, the count) of its 65533.
constexpr size_t MaxIccBytes = size_t(255) * (65533 - 14);
// What begins the APP1 marker of an XMP packet, and the APP13 marker of
// Photoshop resources.
constexpr std::string_view XmpHeader{"http://ns.adobe.com/xap/1.0/\0", 29};
constexpr std::string_view PhotoshopHeader{"Photoshop 3.0\0", 14};
// The most an XMP packet can hold: one marker's payload after its header.
constexpr size_t MaxXmpBytes = 65533 - XmpHeader.size();
// The most the program takes of a packet's extension: real ones hold a few
// hundred kilobytes of edit history or depth maps.
constexpr size_t MaxExtendedXmpBytes = size_t(4) << 20;
// The most a comment, or one marker's Photoshop resources after their
// header, can hold.
constexpr size_t MaxCommentBytes = 65533;
constexpr size_t MaxPhotoshopBytes = 65533 - PhotoshopHeader.size();

// The metadata of JPEG data, read no further than the header: data whose
// header cannot be read gives none, and ICC markers that do not agree with
// each other (a piece missing, repeated or numbered beyond the count) give no
// profile. Of a header with more APP1 and APP2 markers than
// TPictureMetadataMarkers::MaxMarkers, the rest are skipped, and one line that
// says so is added to Warnings, when given; so are APP13 and COM markers
// beyond as many again. Pieces of an XMP extension that cannot be joined
// whole, or that the packet does not name, are left out and said so in
// LeftOut. Never raises for bad data.
TPictureMetadata ReadJpegMetadata(std::span<const uint8_t> Data, std::vector<std::string>* Warnings = nullptr);
