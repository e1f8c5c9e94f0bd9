#include "pictures/jpeg/exif_block.h"
#include "pictures/jpeg/exif_metadata.h"
#include "pictures/jpeg/jpeg_metadata.h"

namespace {

// Sets a picture size tag where the block has it, keeping it SHORT where it
// was and the value fits.
void SetSize(TExifBlock& Block, ExifIfd Ifd, ExifTag Tag, int Value)
{
    const ExifEntry* Old = Block.Entry(Ifd, Tag);
    if (!Old)
        return;
    const bool Short = Old->format == EXIF_FORMAT_SHORT && Value <= 0xFFFF;
    Block.SetValue(Ifd, Tag, Short ? EXIF_FORMAT_SHORT : EXIF_FORMAT_LONG, uint32_t(Value));
}

}  // namespace

std::vector<uint8_t> ExifForOutput(std::span<const uint8_t> Exif, int Width, int Height, int Orientation)
{
    TExifBlock Block(Exif);
    if (Exif.empty() || Block.Damaged())
        return {};
    SetSize(Block, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, Width);
    SetSize(Block, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION, Height);
    SetSize(Block, EXIF_IFD_0, EXIF_TAG_IMAGE_WIDTH, Width);
    SetSize(Block, EXIF_IFD_0, EXIF_TAG_IMAGE_LENGTH, Height);
    if (Orientation != 1 || Block.Entry(EXIF_IFD_0, EXIF_TAG_ORIENTATION))
        Block.SetValue(EXIF_IFD_0, EXIF_TAG_ORIENTATION, EXIF_FORMAT_SHORT, uint32_t(Orientation));
    Block.DropThumbnail();
    std::vector<uint8_t> Written = Block.Save();
    if (Written.size() > MaxExifBytes)
        return {};
    return Written;
}
