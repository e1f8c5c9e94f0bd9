// One compression into memory with the program's encoding parameters: three
// components of RGB pixels, libjpeg's defaults, the given quality with
// baseline tables forced, and every table written. Every libjpeg object and
// the output memory are released with the compressor, whichever way it ends.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "pictures/jpeg/jfif_density.h"

struct TJpegCompressState;
struct TPictureMetadata;

class TJpegCompressor {
public:
    // Starts compressing a picture of Width x Height pixels (both at least 1)
    // at Quality (1..100), its JFIF marker with Density when given (libjpeg's
    // 0:1:1 otherwise), or without a JFIF marker when Jfif is false. Raises
    // EJPEG.
    TJpegCompressor(int Width, int Height, int Quality, std::optional<TJfifDensity> Density = std::nullopt,
                    bool Jfif = true);
    ~TJpegCompressor();
    TJpegCompressor(const TJpegCompressor&) = delete;
    TJpegCompressor& operator=(const TJpegCompressor&) = delete;

    // Writes Metadata's markers, each part only when it is not empty, before
    // the first row, in the order other writers give them: an APP1 marker
    // holding the EXIF block, an APP1 marker holding the XMP packet, the
    // APP1 markers of its extension (cut into as many as it takes, under
    // ExtendedXmpGuid), the APP2 markers of the ICC profile (likewise), an
    // APP13 marker for each of the Photoshop resources, and a COM marker for
    // each comment. Raises EJPEG (libjpeg's code for a bad marker length when
    // a part passes its Max...Bytes of jpeg_metadata.h, or the extension's
    // GUID is not 32 characters).
    void WriteMetadata(const TPictureMetadata& Metadata);
    // Compresses the next Count rows, top row first; each row is Width pixels
    // of blue, green, red. Raises EJPEG.
    void WriteRows(const uint8_t* const* Rows, int Count);
    // Ends compression once every row has been written and gives the bytes
    // of the JPEG file. Raises EJPEG.
    std::vector<uint8_t> Finish();

private:
    std::unique_ptr<TJpegCompressState> State;
};
