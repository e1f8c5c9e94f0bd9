#include "pictures/gif/gif_canvas.h"

#include <algorithm>

#include "pictures/bitmap.h"
#include "pixel/fast_bmp.h"

TGifCanvas TGifCanvas::Of(int ScreenWidth, int ScreenHeight, int Left, int Top, int FrameWidth, int FrameHeight)
{
    TGifCanvas C;
    C.FrameWidth = FrameWidth;
    C.FrameHeight = FrameHeight;
    if (ScreenWidth == 0 || ScreenHeight == 0) {
        C.Width = FrameWidth;
        C.Height = FrameHeight;
    } else {
        C.Width = ScreenWidth;
        C.Height = ScreenHeight;
        C.Left = Left;
        C.Top = Top;
    }
    // The engine turns the bitmap into a 24-bit buffer; a picture as large
    // as a buffer could not be held is refused before any row is read, even
    // where most of it falls outside the screen.
    TBitmap::CheckSize(C.Width, C.Height, 8);
    TFastBmp::CheckSize(C.Width, C.Height);
    TFastBmp::CheckSize(FrameWidth, FrameHeight);
    C.VisibleWidth = std::clamp(C.Width - C.Left, 0, FrameWidth);
    C.VisibleHeight = std::clamp(C.Height - C.Top, 0, FrameHeight);
    return C;
}

uint64_t TGifCanvas::DecodedBytes() const
{
    return uint64_t(RowBytesFor(Width, 8) + TFastBmp::StrideFor(Width)) * uint64_t(Height) + uint64_t(FrameWidth);
}
