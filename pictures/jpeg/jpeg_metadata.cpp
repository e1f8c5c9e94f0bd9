#include "pictures/jpeg/jpeg_metadata.h"

#include "pictures/errors.h"
#include "pictures/jpeg/jpeg_decompressor.h"
#include "pictures/jpeg/jpeg_metadata_markers.h"

TJpegMetadata ReadJpegMetadata(std::span<const uint8_t> Data, std::vector<std::string>* Warnings)
{
    TJpegMetadataMarkers Markers;
    try {
        TJpegDecompressor Decompressor(Data.data(), Data.size());
        Decompressor.KeepMetadataMarkers(Markers);
        Decompressor.ReadHeader();
    } catch (const EJPEG&) {
        // Data whose header libjpeg cannot read carries nothing to take over.
        return {};
    }
    if (Markers.Skipped() && Warnings)
        Warnings->push_back("more than " + std::to_string(TJpegMetadataMarkers::MaxMarkers) +
                            " metadata markers (APP1, APP2); the rest skipped");
    return TJpegMetadata{Markers.Exif(), Markers.IccProfile()};
}
