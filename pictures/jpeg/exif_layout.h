// Where the parts of an EXIF block (an APP1 payload from its "Exif\0\0" on)
// lie, found by walking its TIFF structure with every offset and count
// checked against the block, in either byte order: the first directory
// (IFD0), the EXIF and GPS directories it points to, the interoperability
// directory the EXIF directory points to, and the thumbnail's directory
// (IFD1) that follows IFD0 in the chain. Nothing else is followed: a maker
// note, whatever offsets of its own it holds, is so many bytes at a place.
//
// The block is damaged when its header is not "Exif\0\0" and a TIFF header,
// when it is larger than one marker can carry, or when IFD0, the EXIF, GPS or
// interoperability directory does not lie within it (its entries counted), is
// pointed to by an entry that is not one offset (a LONG or an IFD), or
// overlaps another of them (a loop). A single entry whose value lies outside
// the block is no damage of the block: it is copied as it stands, as
// unreadable as it was. Nor is a thumbnail directory that does not lie within
// the block: every block written drops the thumbnail, and of such a one only
// the link to it changes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The directories the walk finds.
enum class TExifIfd { Ifd0, Exif, Gps, Interop, Thumbnail };

// Tags the program reads or changes.
namespace ExifTagCode {
constexpr uint16_t ImageWidth = 0x0100, ImageLength = 0x0101, Orientation = 0x0112;
constexpr uint16_t StripOffsets = 0x0111, StripByteCounts = 0x0117;
constexpr uint16_t ThumbnailOffset = 0x0201, ThumbnailLength = 0x0202;
constexpr uint16_t ExifPointer = 0x8769, GpsPointer = 0x8825, InteropPointer = 0xA005;
constexpr uint16_t PixelXDimension = 0xA002, PixelYDimension = 0xA003;
}  // namespace ExifTagCode

// TIFF's SHORT and LONG types.
constexpr uint16_t TiffShort = 3, TiffLong = 4;

struct TExifEntry {
    // Where its 12 bytes begin in the block.
    size_t At;
    uint16_t Tag, Type;
    uint32_t Count;
    // Where its value begins in the block (At + 8 for a value of at most four
    // bytes, kept in the entry), and its length: 0 for a type of unknown size.
    uint64_t ValueAt, ValueSize;
    bool InEntry() const { return ValueSize <= 4; }
    // The value lies within the block.
    bool ValueFits;
};

struct TExifDirectory {
    // Where it begins in the block; 0 for none.
    size_t At = 0;
    // Its entry count, entries and the next directory's offset, as far as the
    // block holds them.
    size_t Size = 0;
    std::vector<TExifEntry> Entries;
};

// A stretch of the block: [Begin, End).
struct TExifRange {
    uint64_t Begin, End;
};

class TExifLayout {
public:
    // Walks Exif, which must outlive the layout. Never raises for bad data.
    explicit TExifLayout(std::span<const uint8_t> Exif);

    bool Damaged() const { return FDamaged; }
    const TExifDirectory& Directory(TExifIfd Ifd) const { return FDirectories[size_t(Ifd)]; }
    // Where IFD0's link to the next directory lies; 0 for a damaged block.
    size_t NextLinkAt() const { return FNextLinkAt; }

    // Value Index of a SHORT or LONG entry whose value fits; 0 otherwise.
    uint32_t Number(const TExifEntry& Entry, uint32_t Index = 0) const;
    // Block, a copy of the walked block, with Entry rewritten where it stands
    // as one value of Type (SHORT or LONG), kept in the entry itself. Of an
    // entry that is already one such value, only the value's bytes change.
    void SetNumber(std::span<uint8_t> Block, const TExifEntry& Entry, uint16_t Type, uint32_t Value) const;
    // Writes a SHORT or LONG at At of Block in the block's byte order.
    void PutShort(std::span<uint8_t> Block, size_t At, uint16_t Value) const;
    void PutLong(std::span<uint8_t> Block, size_t At, uint32_t Value) const;
    // Zeroes in Block, a copy of the walked block, the bytes of directory Ifd:
    // its entries, the values it keeps outside them and, of the thumbnail's,
    // the picture it points to; but none that lies outside the block or that
    // the TIFF header or another directory found, or their values, share.
    void Clear(std::span<uint8_t> Block, TExifIfd Ifd) const;

private:
    uint16_t Get16(uint64_t At) const;
    uint32_t Get32(uint64_t At) const;
    // Reads the directory at Offset (from the TIFF header) as Ifd; false when
    // it does not lie within the block.
    bool Walk(TExifIfd Ifd, uint64_t Offset);
    // Walks the directory the entry Tag of directory From points to, if any;
    // false when the pointer or the directory is damaged.
    bool Follow(TExifIfd From, uint16_t Tag, TExifIfd To);
    // The stretches directory Ifd takes, itself and its values.
    std::vector<TExifRange> Parts(TExifIfd Ifd) const;

    std::span<const uint8_t> FExif;
    bool FBigEndian = false;
    bool FDamaged = true;
    size_t FNextLinkAt = 0;
    std::array<TExifDirectory, 5> FDirectories;
};
