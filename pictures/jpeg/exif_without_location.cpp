#include <algorithm>

#include "pictures/jpeg/exif_layout.h"
#include "pictures/jpeg/exif_metadata.h"

std::vector<uint8_t> ExifWithoutLocation(std::span<const uint8_t> Exif)
{
    const TExifLayout Layout(Exif);
    if (Layout.Damaged())
        return {};
    std::vector<uint8_t> Block(Exif.begin(), Exif.end());
    Layout.Clear(Block, TExifIfd::Gps);
    // IFD0 without its GPS pointers: the entries after each move up over it,
    // the link to the next directory with them, and the bytes they leave are
    // zeroed. Only IFD0's own entries move; no offset changes.
    const TExifDirectory& Ifd0 = Layout.Directory(TExifIfd::Ifd0);
    std::vector<uint8_t> Table;
    for (const TExifEntry& E : Ifd0.Entries)
        if (E.Tag != ExifTagCode::GpsPointer)
            Table.insert(Table.end(), Block.begin() + long(E.At), Block.begin() + long(E.At + 12));
    const size_t Count = Table.size() / 12;
    const auto Link = Block.begin() + long(Layout.NextLinkAt());
    Table.insert(Table.end(), Link, Link + 4);
    Table.resize(Ifd0.Size - 2, 0);
    Layout.PutShort(Block, Ifd0.At, uint16_t(Count));
    std::copy(Table.begin(), Table.end(), Block.begin() + long(Ifd0.At) + 2);
    return Block;
}
