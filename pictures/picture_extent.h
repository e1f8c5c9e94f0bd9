// The width and height of the picture a file would load as, read from its
// headers and its length alone, before any memory is set aside for pixels.
#pragma once

#include <cstdint>

class TFileHead;

struct TPictureExtent {
    int Width = 0;
    int Height = 0;
    // The memory decoding the picture and making its source buffer takes,
    // where the reader tells it (a JPEG reader does: its data can claim far
    // more than it holds); 0 where it does not.
    uint64_t DecodedBytes = 0;
    // The file's length (TPictureFile::ClaimedExtent tells it).
    uint64_t FileBytes = 0;
    // The turn and mirror that the file's own tags ask for and that reading
    // leaves to the caller, as an EXIF orientation value (1 to 8): a TIFF's
    // Orientation tag. 1 where there is none, and for formats whose
    // orientation lies elsewhere (a JPEG's EXIF block) or is applied by
    // the reader itself (a HEIF picture's turn and mirror).
    int Orientation = 1;

    friend bool operator==(const TPictureExtent&, const TPictureExtent&) = default;
};

// One reader's view of a file: the size of the picture it would read, or
// 0 x 0 when it would read an empty bitmap (the JPEG stage of loading then
// follows). Raises what the reader raises for the file before it sets memory
// aside for the pixels, and EReadError or std::system_error when the file
// cannot be read.
using TExtentReader = TPictureExtent (*)(const TFileHead& Head);
