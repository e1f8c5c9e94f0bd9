// HEIF files made in the tests, box by box: many pictures, and pictures that
// claim sizes their data does not hold.
#pragma once

#include <cstdint>
#include <vector>

// A HEIF file (brand heic) of Pictures top-level HEVC pictures (1..65535),
// each claiming Width x Height pixels and each coded as the same 16 bytes
// that are not a valid HEVC stream. The first is the primary picture.
std::vector<uint8_t> HeifOfPictures(int Pictures, uint32_t Width, uint32_t Height);
