// Reading the reference pictures of the corpus: binary PPM (P6) and PGM (P5)
// files with 8-bit samples, top row first.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pixel/pixel.h"

struct TPnmPicture {
    int Width = 0;
    int Height = 0;
    std::vector<TPixel> Pixels;  // row by row, top row first
};

inline TPnmPicture ReadPnm(const std::string& FileName)
{
    std::ifstream File(FileName, std::ios::binary);
    if (!File)
        throw std::runtime_error("cannot open " + FileName);
    std::string Magic;
    int MaxValue = 0;
    TPnmPicture P;
    File >> Magic >> P.Width >> P.Height >> MaxValue;
    File.get();
    if ((Magic != "P6" && Magic != "P5") || MaxValue != 255)
        throw std::runtime_error("not an 8-bit binary PPM or PGM: " + FileName);
    const std::vector<char> Bytes((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
    const size_t Samples = Magic == "P6" ? 3 : 1;
    if (Bytes.size() < size_t(P.Width) * size_t(P.Height) * Samples)
        throw std::runtime_error("short file: " + FileName);
    for (size_t I = 0; I < size_t(P.Width) * size_t(P.Height); ++I) {
        const auto* S = reinterpret_cast<const uint8_t*>(Bytes.data()) + I * Samples;
        P.Pixels.push_back(Samples == 3 ? TPixel{S[2], S[1], S[0]} : TPixel{S[0], S[0], S[0]});
    }
    return P;
}
