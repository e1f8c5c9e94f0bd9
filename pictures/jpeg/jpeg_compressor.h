// One compression into memory with the program's encoding parameters: three
// components of RGB pixels, libjpeg's defaults, the given quality with
// baseline tables forced, and every table written. Every libjpeg object and
// the output memory are released with the compressor, whichever way it ends.
#pragma once

#include <cstdint>
#include <memory>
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

    // Compresses the next Count rows, top row first; each row is Width pixels
    // of blue, green, red. Raises EJPEG.
    void WriteRows(const uint8_t* const* Rows, int Count);
    // Ends compression once every row has been written and gives the bytes
    // of the JPEG file. Raises EJPEG.
    std::vector<uint8_t> Finish();

private:
    std::unique_ptr<TJpegCompressState> State;
};
