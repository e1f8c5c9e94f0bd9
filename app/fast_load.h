// Fast load: a JPEG source decoded at a reduced scale instead of at its full
// size, then scaled by the same chain as always. libjpeg reduces a picture
// while it decodes it (a smaller inverse transform of each block), far
// cheaper than decoding every pixel, but its reduction is not the B-spline:
// the result is close to the exact one, not the same, so it is a choice the
// user makes (kelvane-batch --fast-load), off by default. Which scales are
// taken is the JPEG reader's choice (see JpegScaleEighths).
//
// The decoded picture keeps a margin over the buffer the chain resizes
// into, in both directions, so that the B-spline still does the last part
// of the reduction. Measured on twenty 12-megapixel photos against the
// exact results: with 3.5 times the result, every result from 100x75 to
// 571x428 stays above 41 dB; with 3 times, 333x250 falls to 38.7 dB, and
// with 2, 400x300 to 37.4 dB (see README).
#pragma once

#include "app/geometry.h"
#include "pictures/graphic.h"

inline constexpr int FastLoadMarginNumerator = 7;
inline constexpr int FastLoadMarginDenominator = 2;

// The least size, in the file's stored orientation, that a source of
// Width x Height upright pixels may be decoded at under Options: the
// buffer the chain resizes into, times the margin, each side rounded up;
// its sides change places when the file's picture is Turned a quarter to be
// upright. Nothing (the full size) without FastLoad, and with Tile, which
// lays copies of the source at its own size.
TLeastSize FastLoadLeastSize(int Width, int Height, bool Turned, const TScaleOptions& Options);
