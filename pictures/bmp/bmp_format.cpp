/*
 * Registers "bmp": a factory making an empty TBitmap, and a size probe that reads the BMP extent
 * from byte 0.
 */
#include "pictures/bitmap.h"
#include "pictures/bmp/bmp_codec.h"
#include "pictures/picture_formats.h"

void RegisterBmpFormat(TPictureFormats& Formats)
{
    Formats.RegisterFileFormat(
        "bmp", "Bitmaps", [] { return std::unique_ptr<TGraphic>(new TBitmap); },
        [](const TFileHead& Head) { return ReadBmpExtent(Head, 0); }, "BMP");
}
