// Where the fields that tests change lie in a JPEG file's header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TJpegLayout {
    size_t Frame = 0;      // the frame header's marker (SOFn)
    size_t HeaderEnd = 0;  // the first byte after the first scan's header: its coded data
};

// Raises std::runtime_error when File has no frame header or no scan.
TJpegLayout FindJpegLayout(const std::vector<uint8_t>& File);

// Sets the picture size in the frame header to Width x Height.
void SetJpegSize(std::vector<uint8_t>& File, const TJpegLayout& Layout, int Width, int Height);

// File with its smallest scan - from its SOS marker to the marker after its
// coded data - copied Copies times more right after itself. libjpeg reads
// a repeated scan with a warning, each copy a scan of its own.
std::vector<uint8_t> WithSmallestScanRepeated(const std::vector<uint8_t>& File, int Copies);
