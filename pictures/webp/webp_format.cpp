/*
 * Adds WebP to the picture formats, pairing TWebpBitmap's factory and extent reader with the WebP
 * signature test and the metadata reader.
 */
#include "pictures/picture_formats.h"
#include "pictures/webp/webp_bitmap.h"
#include "pictures/webp/webp_features.h"
#include "pictures/webp/webp_metadata.h"

void RegisterWebpFormat(TPictureFormats& Formats)
{
    Formats.RegisterFileFormat(
        "webp", "WebP Images", [] { return std::unique_ptr<TGraphic>(new TWebpBitmap); }, TWebpBitmap::ReadExtent,
        "WebP", IsWebpData, ReadWebpMetadata);
}
