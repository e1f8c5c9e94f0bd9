// What a JPEG file carries beside its picture that a JPEG written from it
// can take over: its EXIF block and its ICC colour profile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct TJpegMetadata {
    // The payload of the first APP1 marker that begins with "Exif\0\0", that
    // header included; empty for none.
    std::vector<uint8_t> Exif;
    // The ICC profile, whole, as its APP2 markers carry it in pieces; empty
    // for none.
    std::vector<uint8_t> Icc;
};

// The most an EXIF block can hold: one marker's payload.
constexpr size_t MaxExifBytes = 65533;
// The most an ICC profile can hold: 255 APP2 markers, each numbering its
// piece in 14 bytes ("ICC_PROFILE\0", its number, the count) of its 65533.
constexpr size_t MaxIccBytes = size_t(255) * (65533 - 14);

// The metadata of JPEG data, read no further than the header: data whose
// header cannot be read gives none, and ICC markers that do not agree with
// each other (a piece missing, repeated or numbered beyond the count) give no
// profile. Of a header with more APP1 and APP2 markers than
// TJpegMetadataMarkers::MaxMarkers, the rest are skipped, and one line that
// says so is added to Warnings, when given. Never raises for bad data.
TJpegMetadata ReadJpegMetadata(std::span<const uint8_t> Data, std::vector<std::string>* Warnings = nullptr);
