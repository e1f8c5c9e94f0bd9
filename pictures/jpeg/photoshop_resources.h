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
#include <span>

// Whether Resources (the markers' resources joined in their order) are
// whole resources and their IPTC data whole datasets, ending where the data
// ends or followed by zero bytes only.
bool ArePhotoshopResources(std::span<const uint8_t> Resources);
