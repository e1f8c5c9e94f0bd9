/*
 * Registers the PCX reader under the extension and kind PCX, without a content test.
 */
#include "pictures/pcx/pcx_bitmap.h"
#include "pictures/picture_formats.h"

void RegisterPcxFormat(TPictureFormats& Formats)
{
    Formats.RegisterFileFormat(
        "PCX", "PCX Files", [] { return std::unique_ptr<TGraphic>(new TPCXBitmap); }, TPCXBitmap::ReadExtent, "PCX");
}
