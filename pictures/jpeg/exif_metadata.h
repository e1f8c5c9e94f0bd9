// The EXIF tags the program reads from a JPEG file and sets in a JPEG it
// writes from it. Exif is an APP1 payload from its "Exif\0\0" on, as
// ReadJpegMetadata gives it; see exif_layout.h for what counts as damaged.
// A block is written as it was read, every byte where it was, but for the
// values named below: the offsets a maker note holds into the block stay
// true.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The block's Orientation (1..8: how the stored picture must be turned and
// mirrored to stand upright). 1 for an empty block and for one without the
// tag. A damaged block, or a tag that is not one SHORT value from 1 to 8,
// gives 1 and sets *Warning (when given) to a short text for the user;
// *Warning is left alone otherwise.
int ExifOrientation(std::span<const uint8_t> Exif, std::string* Warning);

// The block, of the same length, with its Orientation set to 1 where it has
// the tag (made one SHORT value where it was not), for a picture its reader
// has already turned upright: the block then no longer asks for a turn, and
// says so where it is copied. Unchanged without the tag; empty for an empty
// or damaged block.
std::vector<uint8_t> ExifUpright(std::span<const uint8_t> Exif);

// The block for a picture of Width x Height pixels (both at least 1) whose
// Orientation (1..8) the caller gives, of the same length, each change made
// where the value stands: PixelXDimension and PixelYDimension, and ImageWidth
// and ImageLength of IFD0, set where present (turned from SHORT into LONG
// when a SHORT cannot hold the size); Orientation set where present; the
// thumbnail, which shows the source picture, unlinked from IFD0 and its
// directory, values and picture zeroed. An entry set that was not one value
// becomes one. Empty for an empty or damaged block, and for an Orientation
// other than 1 when the block has no such tag: adding one would move what
// maker notes may point into. (A block without the tag stands for 1, and a
// picture turned by the program is written with 1.)
std::vector<uint8_t> ExifForOutput(std::span<const uint8_t> Exif, int Width, int Height, int Orientation);

// The block, of the same length, with no location left in it: the GPS
// directory and its values zeroed and its pointer taken out of IFD0, whose
// later entries move up over it. Unchanged without a GPS directory; empty for
// an empty or damaged block.
std::vector<uint8_t> ExifWithoutLocation(std::span<const uint8_t> Exif);
