// Metadata kept for a result, written into a PNG and a WebP file of
// Picture: each part the format holds must come back unchanged, as libspng and
// libwebpdemux read it, and nothing may raise.
#pragma once

#include <spng.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/require.h"
#include "pictures/exif_payload.h"
#include "pictures/picture_metadata.h"
#include "pictures/png/png_writer.h"
#include "pictures/png/spng_context.h"
#include "pictures/webp/webp_writer.h"

namespace KelvaneFuzz {

// Copies Size bytes from Data into a vector so that the raw pointer and length pairs from libspng
// and libwebp can be compared with == against the kept fields; Size 0 gives an empty vector.
inline std::vector<uint8_t> Bytes(const void* Data, size_t Size)
{
    const auto* Begin = static_cast<const uint8_t*>(Data);
    return std::vector<uint8_t>(Begin, Begin + Size);
}

// Whether Tiff begins as a TIFF structure does, which libspng asks of an
// eXIf chunk.
inline bool IsTiff(std::span<const uint8_t> Tiff)
{
    // Checks for the two TIFF byte-order headers, little-endian "II" and big-endian "MM"; fewer
    // than 4 bytes is never TIFF.
    return Tiff.size() >= 4 && (std::memcmp(Tiff.data(), "II*\0", 4) == 0 || std::memcmp(Tiff.data(), "MM\0*", 4) == 0);
}

inline void CheckPngMetadata(const TBitmap& Picture, const TPictureMetadata& Kept)
{
    const std::vector<uint8_t> Png = EncodePng(Picture, Kept);
    const TSpngContext Owned = NewSpngContext(0);
    spng_ctx* Context = Owned.get();
    Require(spng_set_png_buffer(Context, Png.data(), Png.size()) == 0);
    spng_exif Exif;
    const std::span<const uint8_t> Tiff = ExifTiffData(Kept.Exif);
    // If libspng finds an eXIf chunk, it must hold exactly the kept TIFF data. If it finds none,
    // the kept data must fail the TIFF test, so valid TIFF data that went missing aborts.
    if (spng_get_exif(Context, &Exif) == 0)
        Require(Bytes(Exif.data, Exif.length) == std::vector<uint8_t>(Tiff.begin(), Tiff.end()));
    else
        Require(!IsTiff(Tiff));
    spng_iccp Iccp;
    // An ICC profile that is read back must match byte for byte; having none is allowed only when
    // no profile was kept.
    if (spng_get_iccp(Context, &Iccp) == 0)
        Require(Bytes(Iccp.profile, Iccp.profile_len) == Kept.Icc);
    else
        Require(Kept.Icc.empty());
    uint32_t Count = 0;
    std::vector<spng_text> Texts;
    // The first call, with a null array, only asks for the count; the second fills the resized
    // vector. When the first fails, Texts stays empty.
    if (spng_get_text(Context, nullptr, &Count) == 0) {
        Texts.resize(Count);
        Require(spng_get_text(Context, Texts.data(), &Count) == 0);
    }
    // XMP counts as present only as a text chunk with the keyword "XML:com.adobe.xmp" whose text
    // equals the whole kept packet.
    const bool HasXmp = std::any_of(Texts.begin(), Texts.end(), [&](const spng_text& Text) {
        return std::string(Text.keyword) == "XML:com.adobe.xmp" && std::string(Text.text, Text.length) == Kept.Xmp;
    });
    // XMP must appear exactly when the packet is non-empty and holds no NUL byte; a packet with a
    // NUL must not appear at all.
    Require(HasXmp == (!Kept.Xmp.empty() && Kept.Xmp.find('\0') == std::string::npos));
    // There is at most one text chunk per kept comment, plus one for XMP.
    Require(Texts.size() <= Kept.Comments.size() + 1);
}

// Lets unique_ptr free the demuxer with WebPDemuxDelete on every return path.
struct TDemuxerFree {
    void operator()(WebPDemuxer* Demuxer) const { WebPDemuxDelete(Demuxer); }
};

inline void CheckWebpMetadata(const TBitmap& Picture, const TPictureMetadata& Kept)
{
    const std::vector<uint8_t> Webp = EncodeWebp(Picture, 50, Kept);
    const WebPData Data{Webp.data(), Webp.size()};
    const std::unique_ptr<WebPDemuxer, TDemuxerFree> Demuxer(WebPDemux(&Data));
    Require(Demuxer != nullptr);
    // Returns the first chunk with the given FourCC, or an empty vector when there is none, and
    // releases the iterator either way. Unlike the PNG check, an absent chunk therefore equals an
    // empty kept field.
    const auto Chunk = [&](const char* Fourcc) {
        WebPChunkIterator Iterator;
        std::vector<uint8_t> Got;
        if (WebPDemuxGetChunk(Demuxer.get(), Fourcc, 1, &Iterator))
            Got = Bytes(Iterator.chunk.bytes, Iterator.chunk.size);
        WebPDemuxReleaseChunkIterator(&Iterator);
        return Got;
    };
    const std::span<const uint8_t> Tiff = ExifTiffData(Kept.Exif);
    Require(Chunk("EXIF") == std::vector<uint8_t>(Tiff.begin(), Tiff.end()));
    Require(Chunk("ICCP") == Kept.Icc);
    // "XMP " keeps its trailing space, because a FourCC is always four bytes.
    Require(Chunk("XMP ") == std::vector<uint8_t>(Kept.Xmp.begin(), Kept.Xmp.end()));
}

// PNG is checked first; the first failing Require aborts, so a PNG finding stops the run before
// the WebP check.
inline void ExerciseResultMetadata(const TBitmap& Picture, const TPictureMetadata& Kept)
{
    CheckPngMetadata(Picture, Kept);
    CheckWebpMetadata(Picture, Kept);
}

}  // namespace KelvaneFuzz
