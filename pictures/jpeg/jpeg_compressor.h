// One compression into memory with the program's encoding parameters: three
// components of RGB pixels, libjpeg's defaults, the given quality with
// baseline tables forced, and every table written. Every libjpeg object and
// the output memory are released with the compressor, whichever way it ends.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct TJpegCompressState;

class TJpegCompressor {
public:
    // Starts compressing a picture of Width x Height pixels (both at least 1)
    // at Quality (1..100). Raises EJPEG.
    TJpegCompressor(int Width, int Height, int Quality);
    ~TJpegCompressor();
    TJpegCompressor(const TJpegCompressor&) = delete;
    TJpegCompressor& operator=(const TJpegCompressor&) = delete;

    // Writes an APP1 marker holding Exif when it is not empty, then the APP2
    // markers holding Icc when it is not empty, the profile cut into as many
    // as it takes; before the first row. Raises EJPEG (libjpeg's code for a
    // bad marker length when Exif passes MaxExifBytes or Icc MaxIccBytes).
    void WriteMetadata(std::span<const uint8_t> Exif, std::span<const uint8_t> Icc);
    // Compresses the next Count rows, top row first; each row is Width pixels
    // of blue, green, red. Raises EJPEG.
    void WriteRows(const uint8_t* const* Rows, int Count);
    // Ends compression once every row has been written and gives the bytes
    // of the JPEG file. Raises EJPEG.
    std::vector<uint8_t> Finish();

private:
    std::unique_ptr<TJpegCompressState> State;
};
