#include "pictures/jpeg/exif_layout.h"
#include "pictures/jpeg/exif_metadata.h"

namespace {

// Sets each of directory Ifd's entries of Tag, a picture size, to Value where
// it stands: as a SHORT where it was one and the value fits, as a LONG, which
// the size tags may equally be, otherwise.
void SetSize(const TExifLayout& Layout, std::span<uint8_t> Block, TExifIfd Ifd, uint16_t Tag, int Value)
{
    for (const TExifEntry& E : Layout.Directory(Ifd).Entries)
        if (E.Tag == Tag)
            Layout.SetNumber(Block, E, E.Type == TiffShort && Value <= 0xFFFF ? TiffShort : TiffLong, uint32_t(Value));
}

}  // namespace

std::vector<uint8_t> ExifForOutput(std::span<const uint8_t> Exif, int Width, int Height, int Orientation)
{
    const TExifLayout Layout(Exif);
    if (Layout.Damaged())
        return {};
    const TExifDirectory& Ifd0 = Layout.Directory(TExifIfd::Ifd0);
    bool HasOrientation = false;
    std::vector<uint8_t> Block(Exif.begin(), Exif.end());
    for (const TExifEntry& E : Ifd0.Entries)
        if (E.Tag == ExifTagCode::Orientation) {
            Layout.SetNumber(Block, E, TiffShort, uint32_t(Orientation));
            HasOrientation = true;
        }
    // A tag added to IFD0 would move what follows it, which maker notes may
    // point into.
    if (Orientation != 1 && !HasOrientation)
        return {};
    SetSize(Layout, Block, TExifIfd::Exif, ExifTagCode::PixelXDimension, Width);
    SetSize(Layout, Block, TExifIfd::Exif, ExifTagCode::PixelYDimension, Height);
    SetSize(Layout, Block, TExifIfd::Ifd0, ExifTagCode::ImageWidth, Width);
    SetSize(Layout, Block, TExifIfd::Ifd0, ExifTagCode::ImageLength, Height);
    Layout.Clear(Block, TExifIfd::Thumbnail);
    Layout.PutLong(Block, Layout.NextLinkAt(), 0);
    return Block;
}
