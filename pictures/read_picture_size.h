// What a picture file claims, learnt before it is decoded.
#pragma once

#include <optional>
#include <string>

#include "pictures/picture_extent.h"

// The width and height LoadPictureFile would give FileName's picture, chosen
// by the same readers (the one of the extension, then the JPEG decoder when
// that one finds nothing), from the file's headers and its length alone: no
// pixel is decoded and no memory is set aside for the picture. Nothing when
// the file cannot be opened or read, or when loading would refuse it before
// decoding; loading it then raises its own error.
std::optional<TPictureExtent> ReadPictureSize(const std::string& FileName);
