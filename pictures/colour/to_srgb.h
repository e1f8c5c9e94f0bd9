// The pixels of a picture converted from the colour space its embedded ICC
// profile describes into sRGB, with Little CMS: what a result meant for
// screens and the web that carries no profile must hold.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pixel/fast_bmp.h"

// Converts every pixel of Pixels from the space of Profile (the profile's
// bytes) into sRGB, and gives "" - also when there is nothing to convert: no
// profile, or one that already describes sRGB (see DescribesSrgb), leaves the
// pixels as they are. A profile that cannot be used leaves them as they are
// too, and gives why, in words for a warning: a damaged profile, a gray
// profile on a picture in colour, or a profile of another space than RGB and
// gray (a CMYK picture's, which its reader has already turned into RGB
// without it). Never raises for bad profile data.
//
// The intent is relative colorimetric with black point compensation: colours
// inside sRGB keep their values, colours outside it are clipped to its edge,
// the source's white becomes sRGB's white and its black sRGB's black. For the
// profiles photos carry - Adobe RGB, ROMM RGB, Display P3: a matrix and tone
// curves, no tables - Little CMS gives the same pixels under the perceptual
// intent, as such profiles hold no gamut mapping of their own; only a profile
// built of tables could differ, and relative colorimetric with black point
// compensation is what photo editors convert for display with. The transform
// is made for each picture and used by one thread, so any number of jobs
// gives the same bytes.
std::string ConvertToSrgb(TFastBmp& Pixels, std::span<const uint8_t> Profile);
