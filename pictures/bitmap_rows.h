// The rows of a TBitmap as 24-bit pixels, top row first, for
// TFastBmp::CreateFromBitmap: palette bitmaps give their table colours
// (black for an index past the table), 16- and 32-bit ones their masked
// channels scaled to 0..255.
#pragma once

#include "pictures/bitmap.h"
#include "pixel/surfaces.h"

class TBitmapRows : public TRowSource {
public:
    explicit TBitmapRows(const TBitmap& Bitmap);
    int Width() const override { return FBitmap.Width(); }
    int Height() const override { return FBitmap.Height(); }
    void ReadRow(int Y, TPixel* Line) const override;

private:
    const TBitmap& FBitmap;
    TPixel FPalette[TBitmap::MaxColors];
};
