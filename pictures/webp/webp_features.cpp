#include "pictures/webp/webp_features.h"

#include <webp/decode.h>

#include <cstring>

#include "pictures/bitmap.h"
#include "pictures/errors.h"
#include "pixel/errors.h"

bool IsWebpData(std::span<const uint8_t> Bytes)
{
    return Bytes.size() >= 12 && std::memcmp(Bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(Bytes.data() + 8, "WEBP", 4) == 0;
}

void ThrowWebpDamaged(const std::string& Cause)
{
    throw EInvalidGraphic("The WebP data is damaged: " + Cause);
}

void ThrowWebpStatus(int Status)
{
    switch (Status) {
    case VP8_STATUS_OUT_OF_MEMORY:
        throw EOutOfMemory();
    case VP8_STATUS_NOT_ENOUGH_DATA:
        ThrowWebpDamaged("the file ends before its picture does");
    case VP8_STATUS_UNSUPPORTED_FEATURE:
        ThrowWebpDamaged("it uses a feature the WebP library does not know");
    default:
        ThrowWebpDamaged("its coded data is not valid");
    }
}

TWebpFeatures ReadWebpFeatures(std::span<const uint8_t> Head)
{
    // Only RIFF files: libwebp would also take a bare VP8 or VP8L stream,
    // which no WebP file is.
    if (!IsWebpData(Head))
        throw EInvalidGraphic("The file is not WebP data: it does not begin with \"RIFF\" and \"WEBP\"");
    WebPBitstreamFeatures Features;
    // An extended file gives its canvas from its VP8X chunk even when Head
    // ends before the picture's own header.
    const VP8StatusCode Status = WebPGetFeatures(Head.data(), Head.size(), &Features);
    if (Status != VP8_STATUS_OK)
        ThrowWebpStatus(Status);
    // The picture becomes a 24-bit bitmap, which the engine's 24-bit buffer
    // then copies: one limit holds for both. A picture decoded with alpha
    // first is held to it at 32 bits, as the buffer it is decoded into. The
    // sides are at most 2^24 (16383 for a still picture), so every byte count
    // below fits 64 bits.
    TBitmap::CheckSize(Features.width, Features.height, 24);
    if (Features.has_alpha || Features.has_animation)
        TBitmap::CheckSize(Features.width, Features.height, 32);
    return TWebpFeatures{.Width = Features.width,
                         .Height = Features.height,
                         .HasAlpha = Features.has_alpha != 0,
                         .Animated = Features.has_animation != 0,
                         .Lossless = Features.format == 2};
}

uint64_t WebpDecodedBytes(const TWebpFeatures& Features)
{
    const uint64_t Pixels = uint64_t(Features.Width) * uint64_t(Features.Height);
    // B,G,R,A per pixel where the picture is decoded apart from the bitmap:
    // an animation into the decoder's two canvases (the frame shown and the
    // one before it), a still picture with alpha into one buffer.
    const uint64_t Decoded = Features.Animated ? 8 : Features.HasAlpha ? 4 : 0;
    // The lossless decoder holds its whole picture as 32-bit pixels (a frame
    // of an animation may be lossless and as large as the canvas); a lossy
    // picture's alpha plane takes a byte per pixel, and a byte more while
    // its own lossless code is decoded.
    const uint64_t Working = Features.Animated || Features.Lossless ? 4 : Features.HasAlpha ? 2 : 0;
    return PictureSize(Features.Width, Features.Height, 24).Bytes + (Decoded + Working) * Pixels;
}
