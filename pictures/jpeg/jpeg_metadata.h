// What a JPEG file carries beside its picture that a JPEG written from it
// can take over: its EXIF block, its ICC colour profile, its XMP packet with
// the packet's extension, its Photoshop resources (where IPTC data lives),
// its comments and its JFIF pixel density.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/jpeg/jfif_density.h"

// The parts after the first two have initializers of their own, so that
// metadata of EXIF and a profile alone is written {Exif, Icc}.
struct TJpegMetadata {
    // The payload of the first APP1 marker that begins with "Exif\0\0", that
    // header included; empty for none.
    std::vector<uint8_t> Exif;
    // The ICC profile, whole, as its APP2 markers carry it in pieces; empty
    // for none.
    std::vector<uint8_t> Icc;
    // The JFIF marker's density; none for a file without one (a JPEG written
    // without it gets libjpeg's 0:1:1).
    std::optional<TJfifDensity> Density{};
    // The XMP packet of the first APP1 marker that begins with the XMP
    // header, without that header; empty for none.
    std::string Xmp{};
    // The packet's extension, joined from its pieces (see xmp_extension.h),
    // and the GUID the packet names it by (32 characters); both empty for
    // none.
    std::string ExtendedXmp{};
    std::string ExtendedXmpGuid{};
    // The Photoshop resources of the APP13 markers that begin with
    // "Photoshop 3.0\0", without that header, one per marker in their order:
    // a resource may run on from one marker into the next.
    std::vector<std::vector<uint8_t>> Photoshop{};
    // Each comment (COM marker), in order.
    std::vector<std::vector<uint8_t>> Comments{};
    // What reading found damaged and left out, one line each in words for the
    // user, to be told when the metadata is copied.
    std::vector<std::string> LeftOut{};
};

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
// TJpegMetadataMarkers::MaxMarkers, the rest are skipped, and one line that
// says so is added to Warnings, when given; so are APP13 and COM markers
// beyond as many again. Pieces of an XMP extension that cannot be joined
// whole, or that the packet does not name, are left out and said so in
// LeftOut. Never raises for bad data.
TJpegMetadata ReadJpegMetadata(std::span<const uint8_t> Data, std::vector<std::string>* Warnings = nullptr);
