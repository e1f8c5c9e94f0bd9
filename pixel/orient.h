// Turning a picture stored with an EXIF orientation upright.
#pragma once

#include "pixel/fast_bmp.h"

// Makes B, stored as a file whose EXIF Orientation is Orientation, upright:
// 2 mirrors it left to right, 3 turns it a half turn, 4 mirrors it top to
// bottom, 5 transposes it (its top-left to bottom-right diagonal stays), 6
// turns it a quarter turn clockwise, 7 transverses it (its top-right to
// bottom-left diagonal stays), 8 turns it a quarter turn counter-clockwise.
// 1 and every value outside 1..8 leave it as it is. Raises what the quarter
// turns raise, leaving B as it was.
void Orient(TFastBmp& B, int Orientation);
