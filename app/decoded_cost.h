// How much a picture may cost against its file. A JPEG file's header can
// claim a picture of any size, and its data - by arithmetic coding, or a
// progressive file's first scan alone - can be a tiny fraction of what the
// picture takes in memory: a file of a few hundred bytes can ask for
// gigabytes and seconds. Such a picture is refused before it is decoded,
// unless the user trusts the file (LargeJpeg).
//
// The rule (pictures/decoding_budget.h): every picture whose decoding takes
// at most MaxFreeDecodedBytes is read; above that, one whose decoding takes
// at most MaxDecodedBytesPerFileByte times its file's length. Photographs stay far
// inside it: a 12-megapixel photo of 0.8 to 3.4 MB decodes to 36 MB, 10 to 45
// times its file, and any picture up to about 40 megapixels is under the
// floor whatever its file.
#pragma once

#include <cstdint>

#include "app/geometry.h"
#include "pictures/decoding_budget.h"
#include "pictures/picture_extent.h"

// Raises EPictureTooLarge, naming the picture's size, the memory, the file's
// length and how to allow it (the caller names the file), when Claimed
// breaks the rule and Options do not lift it.
void CheckDecodedCost(const TPictureExtent& Claimed, const TScaleOptions& Options);
