// The EXIF block of TPictureMetadata without the "Exif\0\0" header a JPEG's
// APP1 marker puts before it: the TIFF structure alone, as a PNG eXIf chunk
// and a WebP EXIF chunk carry it.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

constexpr std::string_view ExifHeader{"Exif\0\0", 6};

// Exif's TIFF structure behind its header; empty when Exif is empty, holds
// nothing past the header, or does not begin with it.
inline std::span<const uint8_t> ExifTiffData(std::span<const uint8_t> Exif)
{
    if (Exif.size() <= ExifHeader.size() || std::memcmp(Exif.data(), ExifHeader.data(), ExifHeader.size()) != 0)
        return {};
    return Exif.subspan(ExifHeader.size());
}
