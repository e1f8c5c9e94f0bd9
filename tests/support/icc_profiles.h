// Colour profiles made by Little CMS for the tests, free of any licence
// question, and Little CMS's own conversion of pixels to sRGB to check the
// program's against.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

using TBytes = std::vector<uint8_t>;

// Adobe RGB (1998) as its published primaries, D65 white point and gamma
// 563/256 make it.
TBytes AdobeRgbProfile();
// Little CMS's own sRGB profile.
TBytes SrgbProfile();
// sRGB as another maker may write it: the sRGB curve as a table of 1024
// points, and each colorant's X ColorantShift off Little CMS's (a maker's
// own rounding and chromatic adaptation leave some 0.001).
TBytes OtherSrgbProfile(double ColorantShift);
// sRGB's primaries with a plain gamma 2.2 curve: close to sRGB, not sRGB.
TBytes Gamma22RgbProfile();
// Gray of gamma 2.2 and a D50 white point.
TBytes GrayProfile();

// Rgb, samples of red, green and blue (or Gray, one sample a pixel, with a
// gray profile), converted from Profile to sRGB by Little CMS with relative
// colorimetric intent and black point compensation; red, green, blue.
TBytes LcmsToSrgb(const TBytes& Profile, const TBytes& Samples, bool Gray = false);

// The pixels of a 24-bit picture file as LcmsToSrgb takes them: red, green,
// blue, row by row.
TBytes RgbSamples(const std::filesystem::path& File);
