// The engine's two exchanges with pictures that it does not know:
// a source of 24-bit rows (TFastBmp::CreateFromBitmap) and a surface
// that takes 24-bit pixels (TFastBmp::Draw). The picture layer implements them.
#pragma once

#include "pixel/pixel.h"

class TRowSource {
public:
    virtual ~TRowSource() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Row Y (0 is the top row) as Width() packed pixels.
    virtual void ReadRow(int Y, TPixel* Line) const = 0;
};

class TDrawSurface {
public:
    virtual ~TDrawSurface() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Count pixels land at columns X .. X + Count - 1 of row Y. Draw calls this
    // only with spans that lie wholly on the surface.
    virtual void WriteSpan(int X, int Y, const TPixel* Pixels, int Count) = 0;
};
