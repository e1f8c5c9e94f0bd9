/*
 * Registers PNG under "png" with its extent and metadata readers, letting the signature test claim
 * PNG data named as another format.
 */
#include "pictures/picture_formats.h"
#include "pictures/png/png_bitmap.h"
#include "pictures/png/png_metadata.h"
#include "pictures/png/png_reader.h"

void RegisterPngFormat(TPictureFormats& Formats)
{
    Formats.RegisterFileFormat(
        "png", "PNG Images", [] { return std::unique_ptr<TGraphic>(new TPngBitmap); }, TPngBitmap::ReadExtent, "PNG",
        HoldsPngSignature, ReadPngMetadata);
}
