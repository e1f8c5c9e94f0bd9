// Binary PPM (P6) and PGM (P5) pictures of 8-bit samples, top row first: the
// reference pictures of the corpus, and the input of cjpeg.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

struct TNetpbm {
    int Width = 0;
    int Height = 0;
    int Channels = 0;  // 3 for PPM (red, green, blue), 1 for PGM
    std::vector<uint8_t> Samples;
};

// Raises std::runtime_error for anything but a whole binary PPM or PGM of
// 8-bit samples.
TNetpbm ReadNetpbm(const std::filesystem::path& File);
// A binary PPM of the picture given as red, green, blue for every pixel.
std::vector<uint8_t> PpmBytes(int Width, int Height, const std::vector<uint8_t>& Rgb);
