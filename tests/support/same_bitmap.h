// Two bitmaps alike in everything a file or the screen could show of them:
// size, format, colour table, masks, resolution, header form and every row
// byte, padding included.
#pragma once

#include "pictures/bitmap.h"

// Fails the running test where A and B differ.
void ExpectSameBitmap(const TBitmap& A, const TBitmap& B);
