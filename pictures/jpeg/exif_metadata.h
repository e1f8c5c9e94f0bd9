// The EXIF tags the program reads from a JPEG file and sets in a JPEG it
// writes from it. Exif is an APP1 payload from its "Exif\0\0" on, as
// ReadJpegMetadata gives it; see exif_block.h for what counts as damaged.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The block's Orientation (1..8: how the stored picture must be turned and
// mirrored to stand upright). 1 for an empty block and for one without the
// tag. A damaged block, or a tag that is not one SHORT value from 1 to 8,
// gives 1 and sets *Warning (when given) to a short text for the user;
// *Warning is left alone otherwise. Raises EOutOfMemory.
int ExifOrientation(std::span<const uint8_t> Exif, std::string* Warning);

// The block rewritten for a picture of Width x Height pixels (both at least
// 1) whose Orientation (1..8) the caller gives: PixelXDimension and
// PixelYDimension, and ImageWidth and ImageLength of the first directory,
// each set where present (as LONG when a SHORT cannot hold it); Orientation
// set where present, and added to the first directory where missing unless
// it is 1, what a missing tag means; the thumbnail dropped with its
// directory, as it shows the source picture. Empty for an empty or damaged
// block and when the result would not fit one APP1 marker. Raises
// EOutOfMemory.
std::vector<uint8_t> ExifForOutput(std::span<const uint8_t> Exif, int Width, int Height, int Orientation);
