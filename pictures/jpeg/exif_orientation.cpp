/*
 * Reads the orientation (1 to 8) from the first Orientation entry of the EXIF block's IFD0,
 * falling back to 1 with a warning for damaged data, and copies the block with its orientation set
 * to 1.
 */
#include "pictures/jpeg/exif_layout.h"
#include "pictures/jpeg/exif_metadata.h"

int ExifOrientation(std::span<const uint8_t> Exif, std::string* Warning)
{
    if (Exif.empty())
        return 1;
    const TExifLayout Layout(Exif);
    const TExifEntry* Tag = nullptr;
    if (!Layout.Damaged())
        for (const TExifEntry& E : Layout.Directory(TExifIfd::Ifd0).Entries)
            if (E.Tag == ExifTagCode::Orientation) {
                Tag = &E;
                break;
            }
    // A tag of the wrong type or of a count other than 1 is treated as damaged data, not as a
    // missing tag.
    if (Layout.Damaged() || (Tag && (Tag->Type != TiffShort || Tag->Count != 1))) {
        if (Warning)
            *Warning = "damaged EXIF data; orientation not applied";
        return 1;
    }
    if (!Tag)
        return 1;
    const int Orientation = int(Layout.Number(*Tag));
    if (Orientation < 1 || Orientation > 8) {
        if (Warning)
            *Warning = "unknown EXIF orientation " + std::to_string(Orientation) + "; orientation not applied";
        return 1;
    }
    return Orientation;
}

std::vector<uint8_t> ExifUpright(std::span<const uint8_t> Exif)
{
    const TExifLayout Layout(Exif);
    // An empty or damaged block gives an empty result, not a copy of the input.
    if (Exif.empty() || Layout.Damaged())
        return {};
    std::vector<uint8_t> Block(Exif.begin(), Exif.end());
    // Sets every Orientation entry in IFD0, not only the first one that ExifOrientation reads.
    for (const TExifEntry& E : Layout.Directory(TExifIfd::Ifd0).Entries)
        if (E.Tag == ExifTagCode::Orientation)
            Layout.SetNumber(Block, E, TiffShort, 1);
    return Block;
}
