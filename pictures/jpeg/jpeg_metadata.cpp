/*
 * Reads a JPEG header's metadata through TJpegDecompressor, with a TPictureMetadataMarkers
 * gathering the APP1, APP2, APP13 and COM markers as libjpeg meets them. What the markers gathered
 * is then copied into a TPictureMetadata. The XMP extension is joined last, since only the main
 * packet's GUID tells which pieces belong to it.
 */
#include "pictures/jpeg/jpeg_metadata.h"

#include "pictures/errors.h"
#include "pictures/jpeg/jpeg_decompressor.h"
#include "pictures/jpeg/jpeg_metadata_markers.h"
#include "pictures/xmp/xmp_packet.h"

namespace {

// Sets Metadata's XMP extension from the pieces Markers kept, or says in
// LeftOut why it is left out.
void JoinExtension(const TPictureMetadataMarkers& Markers, TPictureMetadata& Metadata)
{
    // This check comes before the one for pieces, because an extension found too large has had its
    // pieces let go, and an empty list would otherwise pass without a line.
    if (Markers.ExtensionTooLarge()) {
        // MaxExtendedXmpBytes >> 20 gives 4 for the 4 MiB limit.
        Metadata.LeftOut.push_back("extended XMP data larger than " + std::to_string(MaxExtendedXmpBytes >> 20) +
                                   " MiB; not copied");
        return;
    }
    if (Markers.ExtensionPieces().empty())
        return;
    // A damaged packet is left out when the metadata is copied, and its
    // extension with it.
    const std::optional<std::string> Guid =
        Metadata.Xmp.empty() ? std::optional<std::string>("") : XmpExtensionGuid(Metadata.Xmp);
    if (!Guid)
        return;
    if (Guid->empty()) {
        Metadata.LeftOut.push_back("extended XMP data that no XMP packet names; not copied");
        return;
    }
    std::optional<std::string> Joined = JoinXmpExtension(Markers.ExtensionPieces(), *Guid, MaxExtendedXmpBytes);
    if (!Joined) {
        Metadata.LeftOut.push_back("damaged extended XMP data; not copied");
        return;
    }
    Metadata.ExtendedXmp = std::move(*Joined);
    Metadata.ExtendedXmpGuid = *Guid;
}

}  // namespace

TPictureMetadata ReadJpegMetadata(std::span<const uint8_t> Data, std::vector<std::string>* Warnings)
{
    TPictureMetadataMarkers Markers;
    TPictureMetadata Metadata;
    try {
        TJpegDecompressor Decompressor(Data.data(), Data.size());
        // The marker processors are installed before ReadHeader, since libjpeg reads the markers
        // while it reads the header.
        Decompressor.KeepMetadataMarkers(Markers);
        Decompressor.ReadHeader();
        Metadata.Density = Decompressor.Density();
    } catch (const EJPEG&) {
        // Data whose header libjpeg cannot read carries nothing to take over.
        return {};
    }
    // The two limits are reported apart, as APP1/APP2 and APP13/COM markers are counted apart.
    if (Markers.Skipped() && Warnings)
        Warnings->push_back("more than " + std::to_string(TPictureMetadataMarkers::MaxMarkers) +
                            " metadata markers (APP1, APP2); the rest skipped");
    if (Markers.OthersSkipped() && Warnings)
        Warnings->push_back("more than " + std::to_string(TPictureMetadataMarkers::MaxMarkers) +
                            " comment and IPTC markers (COM, APP13); the rest skipped");
    Metadata.Exif = Markers.Exif();
    Metadata.Icc = Markers.IccProfile();
    Metadata.Xmp = Markers.Xmp();
    Metadata.Photoshop = Markers.Photoshop();
    Metadata.Comments = Markers.Comments();
    JoinExtension(Markers, Metadata);
    return Metadata;
}
