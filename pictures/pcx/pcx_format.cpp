// Placeholder until the PCX reader lands: "pcx" is listed, read as BMP data.
#include "pictures/bitmap.h"
#include "pictures/picture_formats.h"

void RegisterPcxFormat(TPictureFormats& Formats)
{
    Formats.RegisterFileFormat("PCX", "PCX Files", [] { return std::unique_ptr<TGraphic>(new TBitmap); });
}
