// What the program reads and changes in an XMP packet (the XML text, without
// the header of the marker or chunk that carries it). Each function leaves
// every byte it has no reason to change as it was; a packet that grows or
// shrinks takes the difference out of, or into, the padding before its
// closing wrapper where it has one. Each gives nothing for a damaged packet
// (see Xmp::TDocument::Read for what counts as damaged).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The GUID the packet gives its extension under (xmpNote:HasExtendedXMP, as
// attribute or element); empty for none.
std::optional<std::string> XmpExtensionGuid(std::string_view Packet);

// The packet's tiff:Orientation (1..8, as attribute or element of plain
// text); nothing where it has none or another value, and for a damaged
// packet.
std::optional<int> XmpOrientation(std::string_view Packet);

// The packet made true to a written picture of Width x Height pixels that
// stands as Orientation (1..8) says: tiff:Orientation, tiff:ImageWidth,
// tiff:ImageLength, exif:PixelXDimension and exif:PixelYDimension set where
// present, as attribute or as element of plain text; an element of these
// with anything else inside is removed. Nothing is added.
std::optional<std::string> XmpForOutput(std::string_view Packet, int Width, int Height, int Orientation);

// The packet of a picture its reader has already turned upright:
// tiff:Orientation set to 1 where it is plain text, removed where it holds
// anything else.
std::optional<std::string> XmpUpright(std::string_view Packet);

// The packet without where it was taken or what place it shows, wherever in
// the packet these properties are: every exif:GPS... property (position,
// altitude, direction, time and the rest of the GPS block),
// photoshop:City, photoshop:State and photoshop:Country,
// Iptc4xmpCore:Location and Iptc4xmpCore:CountryCode, and
// Iptc4xmpExt:LocationCreated and Iptc4xmpExt:LocationShown.
std::optional<std::string> XmpWithoutLocation(std::string_view Packet);
