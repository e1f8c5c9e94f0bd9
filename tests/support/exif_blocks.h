// Test pictures and EXIF blocks: a small picture of distinct pixels, a fake
// colour profile, and EXIF blocks made and read with libexif.
#pragma once

#include <libexif/exif-data.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pictures/bitmap.h"

using TBytes = std::vector<uint8_t>;

// A 24-bit picture whose every byte differs from its neighbours.
TBitmap Tiny(int Width = 8, int Height = 6);

// Size bytes standing for a colour profile.
TBytes FakeProfile(size_t Size);

struct TFreeExif {
    void operator()(ExifData* D) const { exif_data_unref(D); }
};
using TExif = std::unique_ptr<ExifData, TFreeExif>;

struct TExifSpec {
    ExifByteOrder Order = EXIF_BYTE_ORDER_INTEL;
    int Orientation = 6;  // -1: no tag
    std::string Description = "a ladybird on a leaf";
    bool Thumbnail = true;
};

// An EXIF block ("Exif\0\0" on) with a description, the orientation, the
// picture size as 4000 x 3000 in both directories, and a thumbnail.
TBytes MakeExif(const TExifSpec& S);

// The block read back by libexif.
TExif Parse(const TBytes& Block);

// A number tag's format and value; format 0 when it is missing.
std::pair<int, uint32_t> Number(const TExif& D, ExifIfd Ifd, ExifTag Tag);
