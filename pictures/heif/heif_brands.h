// Telling HEIF files by their first bytes: an ISO base media file type box
// whose major brand is one of a still HEIF picture or sequence.
#pragma once

#include <cstdint>
#include <span>

// Whether FirstBytes begin with an 'ftyp' box, as every HEIF file does.
bool BeginsWithFileType(std::span<const uint8_t> FirstBytes);
// Whether FirstBytes begin with an 'ftyp' box of an HEVC-coded or generic
// HEIF brand (heic, heix, hevc, hevx, heim, heis, mif1, msf1).
bool IsHeifData(std::span<const uint8_t> FirstBytes);
// Whether FirstBytes begin with an 'ftyp' box of an AVIF brand (avif, avis).
bool IsAvifData(std::span<const uint8_t> FirstBytes);
