// How close one picture is to another: the peak signal-to-noise ratio over
// every channel of every pixel, as the pictures' colours (a palette
// picture's through its table).
#pragma once

#include "pictures/bitmap.h"

// In decibels, for 8-bit channels: 10 log10(255^2 / mean squared
// difference); infinity for pictures of the same colours. A and B are of
// one size, each of 8 or 24 bits a pixel; raises std::invalid_argument
// otherwise.
double Psnr(const TBitmap& A, const TBitmap& B);
