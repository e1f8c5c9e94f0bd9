#include "pictures/bitmap.h"
#include "pictures/picture_formats.h"

void RegisterBmpFormat(TPictureFormats& Formats)
{
    Formats.RegisterFileFormat("bmp", "Bitmaps", [] { return std::unique_ptr<TGraphic>(new TBitmap); });
}
