// An XMP packet too large for one marker keeps its main properties in the
// packet and the rest in an extension: a second packet, carried in APP1
// markers that each begin with "http://ns.adobe.com/xmp/extension/\0", the
// extension's GUID (32 characters, as the main packet names it in
// xmpNote:HasExtendedXMP), its whole length and the offset of the piece, the
// last two as big-endian 32-bit numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view XmpExtensionHeader{"http://ns.adobe.com/xmp/extension/\0", 35};
// The header, the GUID, the whole length and the offset.
constexpr size_t XmpExtensionHeadBytes = XmpExtensionHeader.size() + 32 + 4 + 4;
// The most of the extension one marker carries.
constexpr size_t XmpExtensionPieceBytes = 65533 - XmpExtensionHeadBytes;

struct TXmpExtensionPiece {
    std::string Guid;
    uint32_t Whole = 0;
    uint32_t Offset = 0;
    std::string Bytes;
};

// The extension of GUID Guid whole, from those of Pieces with that GUID:
// none when they do not make it whole (a gap, an overlap, two whole lengths,
// a piece past the whole length), when there are none, and when the whole
// length passes Limit.
std::optional<std::string> JoinXmpExtension(const std::vector<TXmpExtensionPiece>& Pieces, std::string_view Guid,
                                            size_t Limit);
