// Whether an embedded colour profile already describes sRGB, so that
// converting its pixels to sRGB would change nothing but by rounding.
#pragma once

#include <lcms2.h>

// True for an RGB profile built of a matrix and tone curves (the form every
// sRGB profile in use takes) whose colorants are within 0.002 of Little CMS's
// own sRGB profile's in X, Y and Z, and whose three curves are within one
// step of an 8-bit sample of the sRGB curve at every 8-bit input. Tools write
// sRGB with their own rounding of the same primaries and curve (differences
// of about 0.0002 in the colorants, and curves of 1024 or fewer points); the
// nearest other spaces a photo comes in (Display P3, Adobe RGB) differ by
// more than 0.05 in a colorant. A profile built of tables (LUTs) is never
// taken for sRGB: it is converted.
bool DescribesSrgb(cmsHPROFILE Profile);
