#include "pictures/jpeg/exif_block.h"
#include "pictures/jpeg/exif_metadata.h"

#include <libexif/exif-utils.h>

int ExifOrientation(std::span<const uint8_t> Exif, std::string* Warning)
{
    const TExifBlock Block(Exif);
    const ExifEntry* Tag = Block.Entry(EXIF_IFD_0, EXIF_TAG_ORIENTATION);
    const bool Readable = Tag && Tag->format == EXIF_FORMAT_SHORT && Tag->components == 1 && Tag->size >= 2;
    if (Block.Damaged() || (Tag && !Readable)) {
        if (Warning)
            *Warning = "damaged EXIF data; orientation not applied";
        return 1;
    }
    if (!Tag)
        return 1;
    const int Orientation = exif_get_short(Tag->data, Block.Order());
    if (Orientation < 1 || Orientation > 8) {
        if (Warning)
            *Warning = "unknown EXIF orientation " + std::to_string(Orientation) + "; orientation not applied";
        return 1;
    }
    return Orientation;
}
