/*
 * Reads a WebP file's EXIF, ICCP and XMP chunks through a partial demux, so a truncated file still
 * gives up the chunks it holds whole. ReadWebpMetadata parses once and takes each chunk's first
 * occurrence through Chunk. It checks each size against the limits from the JPEG side. It then
 * compares the header's feature flags with what was found, to report metadata a cut-short file
 * lost.
 */
#include "pictures/webp/webp_metadata.h"

#include <webp/demux.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "pictures/exif_payload.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/webp/webp_features.h"

namespace {

// Lets unique_ptr delete the demuxer on every return path, including the early one for a damaged
// file.
struct TDemuxFree {
    void operator()(WebPDemuxer* Demuxer) const { WebPDemuxDelete(Demuxer); }
};

std::string TooLarge(const std::string& What, size_t Limit)
{
    return What + " larger than " + std::to_string(Limit) + " bytes in the WebP file; not copied";
}

// The payload of the first chunk of FourCc, empty for none.
std::span<const uint8_t> Chunk(WebPDemuxer* Demuxer, const char* FourCc)
{
    WebPChunkIterator Iterator;
    if (!WebPDemuxGetChunk(Demuxer, FourCc, 1, &Iterator))
        return {};
    const std::span<const uint8_t> Payload(Iterator.chunk.bytes, Iterator.chunk.size);
    WebPDemuxReleaseChunkIterator(&Iterator);
    return Payload;
}

void ReadExif(std::span<const uint8_t> Payload, TPictureMetadata& Metadata)
{
    const bool HasHeader = Payload.size() >= ExifHeader.size() &&
                           std::equal(ExifHeader.begin(), ExifHeader.end(), Payload.begin());
    // A payload that already starts with the "Exif\0\0" header may use the whole limit; one
    // without it must leave room for the header put before it, so the stored block never exceeds
    // MaxExifBytes.
    const size_t Limit = HasHeader ? MaxExifBytes : MaxExifBytes - ExifHeader.size();
    if (Payload.empty())
        return;
    if (Payload.size() > Limit) {
        Metadata.LeftOut.push_back(TooLarge("EXIF data", MaxExifBytes - ExifHeader.size()));
        return;
    }
    if (!HasHeader)
        Metadata.Exif.assign(ExifHeader.begin(), ExifHeader.end());
    Metadata.Exif.insert(Metadata.Exif.end(), Payload.begin(), Payload.end());
}

}  // namespace

TPictureMetadata ReadWebpMetadata(std::span<const uint8_t> Data, std::vector<std::string>*)
{
    if (!IsWebpData(Data))
        return {};
    TPictureMetadata Metadata;
    // The partial parse keeps the chunks a truncated file holds whole.
    const WebPData Whole{Data.data(), Data.size()};
    WebPDemuxState State = WEBP_DEMUX_PARSE_ERROR;
    const std::unique_ptr<WebPDemuxer, TDemuxFree> Demuxer(WebPDemuxPartial(&Whole, &State));
    // PARSING_HEADER means even the file's headers were incomplete, so no chunk is read from it.
    if (!Demuxer || State == WEBP_DEMUX_PARSE_ERROR || State == WEBP_DEMUX_PARSING_HEADER) {
        Metadata.LeftOut.push_back("damaged WebP file; its metadata not copied");
        return Metadata;
    }
    ReadExif(Chunk(Demuxer.get(), "EXIF"), Metadata);
    const std::span<const uint8_t> Icc = Chunk(Demuxer.get(), "ICCP");
    if (Icc.size() > MaxIccBytes)
        Metadata.LeftOut.push_back(TooLarge("a colour profile", MaxIccBytes));
    else
        Metadata.Icc.assign(Icc.begin(), Icc.end());
    const std::span<const uint8_t> Xmp = Chunk(Demuxer.get(), "XMP ");
    if (Xmp.size() > MaxExtendedXmpBytes)
        Metadata.LeftOut.push_back(TooLarge("an XMP packet", MaxExtendedXmpBytes));
    else
        Metadata.Xmp.assign(Xmp.begin(), Xmp.end());
    // A file cut short may end before chunks its header announces.
    const uint32_t Flags = WebPDemuxGetI(Demuxer.get(), WEBP_FF_FORMAT_FLAGS);
    // A flagged chunk with nothing read for it counts as missing; only a parse that stopped short
    // of DONE reports it.
    const bool Missing = (Flags & EXIF_FLAG && Metadata.Exif.empty()) || (Flags & ICCP_FLAG && Icc.empty()) ||
                         (Flags & XMP_FLAG && Xmp.empty());
    if (State != WEBP_DEMUX_DONE && Missing)
        Metadata.LeftOut.push_back("the WebP file ends before its metadata; not all of it copied");
    return Metadata;
}
