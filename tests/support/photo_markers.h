// Test metadata beside EXIF: XMP packets as photo programs write them,
// Photoshop resources carrying IPTC data, and the header's marker segments
// of a JPEG file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An XMP packet in its wrapper: one rdf:Description that declares the tiff,
// exif, dc, xmpNote, photoshop, Iptc4xmpCore and Iptc4xmpExt prefixes, with
// Attributes after its declarations and Elements inside it, then a newline
// and Padding spaces before the closing wrapper.
std::string XmpPacket(std::string_view Attributes, std::string_view Elements, size_t Padding = 2000);

// Photoshop resources: a resolution resource, then the IPTC resource with
// Datasets of record 2 (dataset number, value).
std::vector<uint8_t> IptcResources(const std::vector<std::pair<int, std::string>>& Datasets);

// The header's marker segments after SOI, up to the first scan.
struct TJpegSegment {
    uint8_t Code;
    size_t Start;   // where its FF lies
    size_t Length;  // with FF and code
};
std::vector<TJpegSegment> JpegSegments(const std::vector<uint8_t>& Jpeg);

// Jpeg with a segment of Code and Payload put in after SOI and its first
// After segments.
std::vector<uint8_t> WithSegment(std::vector<uint8_t> Jpeg, size_t After, uint8_t Code, std::string_view Payload);
