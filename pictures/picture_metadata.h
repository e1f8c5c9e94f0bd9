// What a picture file carries beside its picture that a result written from
// it can take over: its EXIF block, its ICC colour profile, its XMP packet
// with the packet's extension, its Photoshop resources (where IPTC data
// lives), its comments and its pixel density. Each format's reader fills
// what its files hold; a JPEG result takes every part, other results what
// their format can hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pictures/jpeg/jfif_density.h"

// The parts after the first two have initializers of their own, so that
// metadata of EXIF and a profile alone is written {Exif, Icc}.
struct TPictureMetadata {
    // The EXIF block as a JPEG's APP1 marker carries it: "Exif\0\0" and the
    // TIFF structure (a JPEG's first such marker; other formats' EXIF data
    // with that header put before it); empty for none.
    std::vector<uint8_t> Exif;
    // The ICC profile, whole (a JPEG carries it in pieces over APP2 markers);
    // empty for none.
    std::vector<uint8_t> Icc;
    // The pixel density (a JPEG's JFIF marker); none for a file without one
    // (a JPEG written without it gets libjpeg's 0:1:1).
    std::optional<TJfifDensity> Density{};
    // The XMP packet (a JPEG's first APP1 marker that begins with the XMP
    // header, without that header); empty for none.
    std::string Xmp{};
    // The packet's extension, joined from its pieces (see xmp_extension.h),
    // and the GUID the packet names it by (32 characters); both empty for
    // none.
    std::string ExtendedXmp{};
    std::string ExtendedXmpGuid{};
    // The Photoshop resources of a JPEG's APP13 markers that begin with
    // "Photoshop 3.0\0", without that header, one per marker in their order:
    // a resource may run on from one marker into the next.
    std::vector<std::vector<uint8_t>> Photoshop{};
    // Each comment (a JPEG's COM markers), in order.
    std::vector<std::vector<uint8_t>> Comments{};
    // What reading found damaged and left out, one line each in words for the
    // user, to be told when the metadata is copied.
    std::vector<std::string> LeftOut{};
};

// The orientation Metadata gives the stored picture, as an EXIF value
// (1..8): its EXIF block's, or where it has none, its XMP packet's
// tiff:Orientation; 1 where neither tells. A damaged EXIF block gives 1, and
// Warning, when given, receives why (see ExifOrientation).
int StoredOrientation(const TPictureMetadata& Metadata, std::string* Warning = nullptr);
