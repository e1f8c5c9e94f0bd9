/*
 * Picks a picture's stored orientation: an EXIF block decides whenever present, even damaged; XMP
 * only otherwise.
 */
#include "pictures/picture_metadata.h"

#include "pictures/jpeg/exif_metadata.h"
#include "pictures/xmp/xmp_packet.h"

int StoredOrientation(const TPictureMetadata& Metadata, std::string* Warning)
{
    if (!Metadata.Exif.empty())
        return ExifOrientation(Metadata.Exif, Warning);
    return XmpOrientation(Metadata.Xmp).value_or(1);
}
