// A TBitmap as a surface that 24-bit pixels are drawn onto (TFastBmp::Draw):
// each pixel is stored in the bitmap's own format - the nearest colour of the
// table for 1, 4 and 8 bits, through the masks for 16 and 32 bits.
#pragma once

#include <memory>

#include "pictures/bitmap.h"
#include "pixel/surfaces.h"

class TNearestColor;

class TBitmapCanvas : public TDrawSurface {
public:
    explicit TBitmapCanvas(TBitmap& Bitmap);
    ~TBitmapCanvas() override;
    int Width() const override { return FBitmap.Width(); }
    int Height() const override { return FBitmap.Height(); }
    void WriteSpan(int X, int Y, const TPixel* Pixels, int Count) override;

private:
    TBitmap& FBitmap;
    std::unique_ptr<TNearestColor> FNearest;
};
