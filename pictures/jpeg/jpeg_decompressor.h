// One decompression of JPEG data, held in memory or read from a file as far
// as it is needed, with the program's decoding parameters: full size (or a
// reduced scale the caller asks for), block smoothing on, the accurate integer transform, fancy upsampling; gray files
// quantised in one pass to 236 gray levels with Floyd-Steinberg dither;
// colour files unquantised. Every libjpeg object is released with the
// decompressor, whichever way it ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pictures/jpeg/jfif_density.h"

// What each output row holds once decompression has started.
enum class TJpegRows {
    Bgr,        // 3 bytes per pixel: blue, green, red
    GrayIndex,  // 1 byte per pixel: an index into the colour map
    Cmyk,       // 4 bytes per pixel: cyan, magenta, yellow, black, Adobe-inverted
};

// The most scans a file may have. No encoder makes more than a few dozen,
// and each scan of a progressive file passes over the whole picture once
// more: a file of repeated scans would cost time out of all proportion to
// its size.
constexpr int MaxJpegScans = 500;

struct TJpegDecompressState;
class TFileHead;
class TPictureMetadataMarkers;

class TJpegDecompressor {
public:
    // Data must outlive the decompressor. Raises EJPEG.
    TJpegDecompressor(const uint8_t* Data, size_t Size);
    // The data of the file in Head, read as far as it is asked for; Head must
    // outlive the decompressor. Raises EJPEG.
    explicit TJpegDecompressor(const TFileHead& Head);
    ~TJpegDecompressor();
    TJpegDecompressor(const TJpegDecompressor&) = delete;
    TJpegDecompressor& operator=(const TJpegDecompressor&) = delete;

    // Hands the metadata markers (see TPictureMetadataMarkers) that reading the
    // header passes to Markers, which must outlive the header's reading
    // (before ReadHeader). Raises EJPEG.
    void KeepMetadataMarkers(TPictureMetadataMarkers& Markers);
    // Reads the header, from the first byte of the data. Raises EJPEG.
    void ReadHeader();
    int Width() const;
    int Height() const;
    // The file has one gray channel.
    bool Gray() const;
    // The data is arithmetic coded.
    bool Arithmetic() const;
    // The density of the header's JFIF marker; none without one.
    std::optional<TJfifDensity> Density() const;
    // The memory decoding the picture takes (see DecodedBytes in
    // jpeg_least_coded_size.h; after ReadHeader). Raises EJPEG.
    uint64_t DecodedBytes();

    // Starts decompression (after ReadHeader); libjpeg reads every scan of a
    // file of several here. Raises EJPEG, also for a file whose colours
    // cannot be turned into 24-bit or gray pixels, for one of more than
    // MaxJpegScans scans, and with libjpeg's code for a premature end of
    // input for one whose data after the header is shorter than the least
    // its picture can be coded in.
    // ScaleEighths (1 to 8) decodes the picture at that many eighths of its
    // size, each side rounded up, by libjpeg's scaled inverse transforms; 8
    // is the full size.
    void Start(int ScaleEighths = 8);
    // The size of the rows decoded (after Start): the picture's, or its
    // reduced size.
    int OutputWidth() const;
    int OutputHeight() const;
    // Raises what Start raises before libjpeg sets memory aside for the
    // picture, without starting (after ReadHeader).
    void CheckStart();
    TJpegRows Rows() const;
    // The gray levels of the colour map (GrayIndex rows only).
    int ColorCount() const;
    uint8_t ColorMapValue(int Index) const;

    // Decodes the next rows, top row first, into Rows[0 .. Count - 1]; gives
    // how many it decoded (fewer only if the data source ran dry). Raises EJPEG.
    int ReadRows(uint8_t* const* Rows, int Count);
    // Ends decompression once every row has been read. Raises EJPEG.
    void Finish();

    // libjpeg's warnings so far (damaged data, read past as far as it goes),
    // in its own words, each text once.
    std::vector<std::string> Warnings() const;

private:
    std::unique_ptr<TJpegDecompressState> State;
};
