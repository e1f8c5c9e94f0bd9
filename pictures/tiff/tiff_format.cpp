/*
 * Registers the TIFF reader under both "tif" and "tiff", sharing one factory, extent reader,
 * signature test and metadata reader.
 */
#include "pictures/picture_formats.h"
#include "pictures/tiff/tiff_bitmap.h"
#include "pictures/tiff/tiff_metadata.h"

void RegisterTiffFormat(TPictureFormats& Formats)
{
    const auto Create = [] { return std::unique_ptr<TGraphic>(new TTiffBitmap); };
    for (const char* Extension : {"tif", "tiff"})
        Formats.RegisterFileFormat(Extension, "TIFF Images", Create, TTiffBitmap::ReadExtent, "TIFF",
                                   TTiffBitmap::HoldsTiff, ReadTiffMetadata);
}
