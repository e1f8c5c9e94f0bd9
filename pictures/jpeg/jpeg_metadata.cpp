#include "pictures/jpeg/jpeg_metadata.h"

#include <algorithm>
#include <cstdio>

#include <jpeglib.h>

#include "pictures/errors.h"
#include "pictures/jpeg/jpeg_decompressor.h"

namespace {

constexpr uint8_t ExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};

bool IsExif(std::span<const uint8_t> Payload)
{
    return Payload.size() >= sizeof ExifHeader &&
           std::equal(std::begin(ExifHeader), std::end(ExifHeader), Payload.begin());
}

}  // namespace

TJpegMetadata ReadJpegMetadata(std::span<const uint8_t> Data)
{
    TJpegMetadata Metadata;
    try {
        TJpegDecompressor Decompressor(Data.data(), Data.size());
        Decompressor.KeepMetadataMarkers();
        Decompressor.ReadHeader();
        for (std::span<const uint8_t> Payload : Decompressor.KeptMarkers(JPEG_APP0 + 1))
            if (IsExif(Payload)) {
                Metadata.Exif.assign(Payload.begin(), Payload.end());
                break;
            }
        Metadata.Icc = Decompressor.IccProfile();
    } catch (const EJPEG&) {
        // Data whose header libjpeg cannot read carries nothing to take over.
        return {};
    }
    return Metadata;
}
