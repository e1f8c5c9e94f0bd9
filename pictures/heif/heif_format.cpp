#include "pictures/heif/heif_bitmap.h"
#include "pictures/heif/heif_brands.h"
#include "pictures/heif/heif_metadata.h"
#include "pictures/picture_formats.h"

void RegisterHeifFormats(TPictureFormats& Formats)
{
    const auto Create = [] { return std::unique_ptr<TGraphic>(new THeifBitmap); };
    // AVIF files are HEIF files too, and one reader reads them all; they keep
    // the name their users know them by in messages.
    Formats.RegisterFileFormat("heic", "HEIF Images", Create, THeifBitmap::ReadExtent, "HEIF", IsHeifData,
                               ReadHeifMetadata);
    Formats.RegisterFileFormat("heif", "HEIF Images", Create, THeifBitmap::ReadExtent, "HEIF", IsHeifData,
                               ReadHeifMetadata);
    Formats.RegisterFileFormat("avif", "AVIF Images", Create, THeifBitmap::ReadExtent, "AVIF", IsAvifData,
                               ReadHeifMetadata);
}
