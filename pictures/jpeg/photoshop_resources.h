// Photoshop's image resources, as APP13 markers carry them after their
// "Photoshop 3.0\0": one after another, each a signature ("8BIM", or one of
// the few others older programs wrote), a 16-bit number, a name (a length
// byte and as many bytes, padded to an even count), a 32-bit length and as
// many bytes, padded to an even count; all numbers big-endian. The IPTC
// data is resource 0x0404: records of datasets, each 0x1C, its record and
// dataset numbers, a 16-bit length (or, with the top bit set, the count of
// bytes of a longer length that follows) and as many bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Whether Resources (the markers' resources joined in their order) are
// whole resources and their IPTC data whole datasets, ending where the data
// ends or followed by zero bytes only.
bool ArePhotoshopResources(std::span<const uint8_t> Resources);

// Resources with Iptc (IPTC datasets as they stand alone, in a TIFF's
// IPTC-NAA tag) added as their IPTC resource, when they hold none; as they
// are when they already do (Iptc then unread), or Iptc is empty. None for
// resources ArePhotoshopResources refuses, and for Iptc that is not whole
// datasets when it is added.
std::optional<std::vector<uint8_t>> PhotoshopWithIptc(std::span<const uint8_t> Resources,
                                                      std::span<const uint8_t> Iptc);

// Resources without the IPTC datasets that tell where the photo was taken:
// of record 2, the content location's code and name (2:26, 2:27), the city
// (2:90), the sub-location (2:92), the province or state (2:95) and the
// country's code and name (2:100, 2:101). The IPTC resource shrinks by what
// was removed, its length rewritten and its data padded to an even count;
// the IPTC digest (resource 0x0425, the MD5 of the IPTC data as last
// written) is left out then, as it no longer matches; every other byte stays
// in its order. Resources with no such dataset come back as they are; those
// ArePhotoshopResources refuses give none.
std::optional<std::vector<uint8_t>> PhotoshopWithoutLocation(std::span<const uint8_t> Resources);
