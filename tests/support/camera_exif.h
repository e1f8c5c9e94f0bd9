// Camera-like EXIF blocks with maker notes, which libexif cannot write, made
// byte by byte, with where each of their parts lies.
#pragma once

#include <span>

#include "tests/support/exif_blocks.h"

// How a camera's maker note finds its own values: where its offsets count
// from.
enum class TMakerNoteLayout {
    // A directory at its start; offsets from the block's TIFF header, in the
    // block's byte order (as Canon writes them). One entry also points past
    // the maker note's end, to bytes nothing else points to, as previews do.
    FromTiffHeader,
    // "Nikon\0\2\x10\0\0" and a TIFF header of its own, in the byte order
    // opposite the block's; offsets from that header (as Nikon writes them).
    FromOwnHeader,
    // "OLYMPUS\0" and a byte order mark, then a directory; offsets from the
    // maker note's first byte (as Olympus writes them).
    FromMakerNote,
    // A directory whose offsets point far beyond the block, to be copied as
    // it stands.
    Broken,
};

struct TCameraSpec {
    ExifByteOrder Order = EXIF_BYTE_ORDER_INTEL;
    TMakerNoteLayout MakerNote = TMakerNoteLayout::FromTiffHeader;
    int Orientation = 6;  // -1: no tag
    bool Gps = true;
    bool Thumbnail = true;
};

// A stretch of a block: [Begin, End).
using TStretch = std::pair<size_t, size_t>;

// Where a number's value lies in a block, and whether it is a SHORT.
struct TValueAt {
    size_t At;
    bool Short;
};

// A camera-like EXIF block, and where its parts lie in it ("Exif\0\0" on).
struct TCameraExif {
    TBytes Block;
    ExifByteOrder Order;
    // Make, Model, ImageWidth (SHORT), ImageLength (LONG), Orientation and
    // the EXIF and GPS pointers in IFD0; ExposureTime, the maker note,
    // PixelXDimension (SHORT) and PixelYDimension (LONG) in the EXIF
    // directory; GPS version, latitude and its reference in the GPS one.
    std::vector<TValueAt> Widths, Heights;
    size_t Orientation = 0;  // 0: no tag
    size_t NextLink = 0;     // IFD0's link to the thumbnail's directory
    TStretch MakerNote, PointedPastMakerNote;
    // The directory, the values and the picture of the thumbnail and of the
    // location; empty without them.
    std::vector<TStretch> Thumbnail, Gps;
};

TCameraExif MakeCameraExif(const TCameraSpec& S);

// Puts Value at At of Block as a SHORT or LONG in Order.
void PutNumber(std::span<uint8_t> Block, ExifByteOrder Order, TValueAt At, uint32_t Value);

// What copying C's block for a picture of Width x Height and Orientation
// must give: its bytes but the sizes and the orientation set, the link to the
// thumbnail 0 and the thumbnail's bytes zeroed.
TBytes CopiedFor(const TCameraExif& C, int Width, int Height, int Orientation);
