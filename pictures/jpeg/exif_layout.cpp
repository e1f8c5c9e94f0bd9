/*
 * Walks an EXIF block's TIFF structure once, in the constructor, recording each directory's place
 * and entries, then reads and rewrites values by those records. IFD0 is read first, then the EXIF,
 * GPS and interoperability directories it leads to. Overlaps among these are rejected before
 * FDamaged is cleared and the thumbnail is tried. Reads come from the walked block, while writes
 * go into a caller's copy of it at the same offsets.
 */
#include "pictures/jpeg/exif_layout.h"

#include <algorithm>

#include "pictures/jpeg/jpeg_metadata.h"

namespace {

constexpr uint8_t ExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};

// Where the block's TIFF data starts, behind "Exif\0\0"; every offset in it
// counts from there.
constexpr size_t TiffStart = sizeof ExifHeader;

// The bytes one value of each TIFF type takes, by type number; 0 for types
// TIFF does not define. The last, IfdType, is a directory's offset, a LONG.
constexpr uint8_t TypeSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
constexpr uint16_t IfdType = 13;

// Half-open stretches meet only when each begins before the other ends: [0,8) and [8,12) do not.
bool Overlap(const TExifRange& A, const TExifRange& B)
{
    return A.Begin < B.End && B.Begin < A.End;
}

}  // namespace

TExifLayout::TExifLayout(std::span<const uint8_t> Exif) : FExif(Exif)
{
    // FDamaged starts true, so each early return leaves the block damaged; the size check also
    // makes the TIFF header's eight bytes readable.
    if (Exif.size() < TiffStart + 8 || Exif.size() > MaxExifBytes ||
        !std::equal(std::begin(ExifHeader), std::end(ExifHeader), Exif.begin()))
        return;
    // "MM" marks big-endian data and "II" little-endian, which is FBigEndian's default; any other
    // pair is damage.
    if (Exif[TiffStart] == 'M' && Exif[TiffStart + 1] == 'M')
        FBigEndian = true;
    else if (Exif[TiffStart] != 'I' || Exif[TiffStart + 1] != 'I')
        return;
    if (Get16(TiffStart + 2) != 42 || !Walk(TExifIfd::Ifd0, Get32(TiffStart + 4)))
        return;
    const TExifDirectory& Ifd0 = Directory(TExifIfd::Ifd0);
    // IFD0 is read only when its link to the next directory lies in the block.
    FNextLinkAt = Ifd0.At + Ifd0.Size - 4;
    // A missing pointer tag passes Follow, and an unread EXIF directory has no entries, so Interop
    // is followed only when the EXIF directory was read.
    if (!Follow(TExifIfd::Ifd0, ExifTagCode::ExifPointer, TExifIfd::Exif) ||
        !Follow(TExifIfd::Ifd0, ExifTagCode::GpsPointer, TExifIfd::Gps) ||
        !Follow(TExifIfd::Exif, ExifTagCode::InteropPointer, TExifIfd::Interop))
        return;
    for (size_t A = 0; A < size_t(TExifIfd::Thumbnail); ++A)
        for (size_t B = A + 1; B < size_t(TExifIfd::Thumbnail); ++B) {
            const TExifDirectory &First = FDirectories[A], &Second = FDirectories[B];
            if (First.At && Second.At &&
                Overlap({First.At, First.At + First.Size}, {Second.At, Second.At + Second.Size}))
                return;
        }
    // Set only once every check has passed; a zero link means IFD0 ends the chain, and a thumbnail
    // that fails to walk no longer makes the block damaged.
    FDamaged = false;
    // A thumbnail directory that does not lie within the block stays unread.
    if (const uint32_t Next = Get32(FNextLinkAt); Next != 0 && !Walk(TExifIfd::Thumbnail, Next))
        FDirectories[size_t(TExifIfd::Thumbnail)] = {};
}

// At counts from the block's start, so TIFF offsets need TiffStart added; bytes 12 34 read as
// 0x1234 in MM order and 0x3412 in II.
uint16_t TExifLayout::Get16(uint64_t At) const
{
    const uint8_t* P = FExif.data() + At;
    return uint16_t(FBigEndian ? P[0] << 8 | P[1] : P[1] << 8 | P[0]);
}

uint32_t TExifLayout::Get32(uint64_t At) const
{
    const uint32_t High = Get16(At + (FBigEndian ? 0 : 2)), Low = Get16(At + (FBigEndian ? 2 : 0));
    return High << 16 | Low;
}

void TExifLayout::PutShort(std::span<uint8_t> Block, size_t At, uint16_t Value) const
{
    Block[At + (FBigEndian ? 0 : 1)] = uint8_t(Value >> 8);
    Block[At + (FBigEndian ? 1 : 0)] = uint8_t(Value);
}

void TExifLayout::PutLong(std::span<uint8_t> Block, size_t At, uint32_t Value) const
{
    PutShort(Block, At + (FBigEndian ? 0 : 2), uint16_t(Value >> 16));
    PutShort(Block, At + (FBigEndian ? 2 : 0), uint16_t(Value));
}

bool TExifLayout::Walk(TExifIfd Ifd, uint64_t Offset)
{
    const uint64_t TiffSize = FExif.size() - TiffStart;
    if (Offset < 8 || Offset + 2 > TiffSize)
        return false;
    const uint64_t Count = Get16(TiffStart + Offset);
    // The entries and the link to the next directory. The link is required
    // only of the chain's directories; the others' is their own matter.
    const uint64_t Size = 2 + 12 * Count + 4;
    const bool Chained = Ifd == TExifIfd::Ifd0 || Ifd == TExifIfd::Thumbnail;
    // For example, 3 entries give Size 42; for EXIF, GPS or Interop only the first 38 bytes must
    // lie in the block, and D.Size is then trimmed to what it holds.
    if (Offset + Size - (Chained ? 0 : 4) > TiffSize)
        return false;
    TExifDirectory& D = FDirectories[size_t(Ifd)];
    D.At = TiffStart + Offset;
    D.Size = size_t(std::min(Size, TiffSize - Offset));
    D.Entries.clear();
    for (uint64_t I = 0; I < Count; ++I) {
        TExifEntry E{};
        E.At = D.At + 2 + 12 * I;
        E.Tag = Get16(E.At);
        E.Type = Get16(E.At + 2);
        E.Count = Get32(E.At + 4);
        // An unknown type gives ValueSize 0, which InEntry counts as kept in the entry; two SHORTs
        // take 4 bytes and stay there, while three take 6 and sit at an offset.
        E.ValueSize = E.Type < sizeof TypeSizes ? uint64_t(TypeSizes[E.Type]) * E.Count : 0;
        E.ValueAt = E.At + 8;
        E.ValueFits = true;
        if (!E.InEntry()) {
            // This offset counts from the TIFF header; a value past the block keeps its entry but
            // is marked as not fitting.
            const uint64_t ValueOffset = Get32(E.At + 8);
            E.ValueAt = TiffStart + ValueOffset;
            E.ValueFits = ValueOffset + E.ValueSize <= TiffSize;
        }
        D.Entries.push_back(E);
    }
    return true;
}

bool TExifLayout::Follow(TExifIfd From, uint16_t Tag, TExifIfd To)
{
    for (const TExifEntry& E : Directory(From).Entries)
        if (E.Tag == Tag) {
            // Only the first entry of Tag is looked at, and it must be one LONG or IFD value.
            if ((E.Type != TiffLong && E.Type != IfdType) || E.Count != 1)
                return false;
            // A zero offset is how some writers say there is none.
            const uint32_t Offset = Get32(E.ValueAt);
            return Offset == 0 || Walk(To, Offset);
        }
    return true;
}

uint32_t TExifLayout::Number(const TExifEntry& Entry, uint32_t Index) const
{
    // Index counts from 0: value 2 of a SHORT entry sits at ValueAt + 4, and of a LONG at ValueAt
    // + 8.
    if (!Entry.ValueFits || Index >= Entry.Count)
        return 0;
    if (Entry.Type == TiffShort)
        return Get16(Entry.ValueAt + 2 * uint64_t(Index));
    if (Entry.Type == TiffLong)
        return Get32(Entry.ValueAt + 4 * uint64_t(Index));
    return 0;
}

void TExifLayout::SetNumber(std::span<uint8_t> Block, const TExifEntry& Entry, uint16_t Type, uint32_t Value) const
{
    // An entry of another type or count is made one value: type rewritten, count 1 and the four
    // value bytes zeroed, so a SHORT fills the first two and the rest stay 0.
    if (Entry.Type != Type || Entry.Count != 1) {
        PutShort(Block, Entry.At + 2, Type);
        PutLong(Block, Entry.At + 4, 1);
        PutLong(Block, Entry.At + 8, 0);
    }
    if (Type == TiffShort)
        PutShort(Block, Entry.At + 8, uint16_t(Value));
    else
        PutLong(Block, Entry.At + 8, Value);
}

std::vector<TExifRange> TExifLayout::Parts(TExifIfd Ifd) const
{
    const TExifDirectory& D = Directory(Ifd);
    if (!D.At)
        return {};
    std::vector<TExifRange> List = {{D.At, D.At + D.Size}};
    for (const TExifEntry& E : D.Entries)
        if (!E.InEntry() && E.ValueFits)
            List.push_back({E.ValueAt, E.ValueAt + E.ValueSize});
    if (Ifd != TExifIfd::Thumbnail)
        return List;
    // The thumbnail's picture: one JPEG stream, or strips of pixels.
    const auto Pointed = [&](uint16_t OffsetTag, uint16_t LengthTag) {
        const auto Find = [&](uint16_t Tag) {
            const auto E = std::find_if(D.Entries.begin(), D.Entries.end(),
                                        [&](const TExifEntry& Each) { return Each.Tag == Tag; });
            return E == D.Entries.end() ? nullptr : &*E;
        };
        const TExifEntry *Offsets = Find(OffsetTag), *Lengths = Find(LengthTag);
        if (!Offsets || !Lengths || !Offsets->ValueFits || !Lengths->ValueFits)
            return;
        for (uint32_t I = 0; I < Offsets->Count && I < Lengths->Count; ++I) {
            // Offsets count from the TIFF header; a stretch running past the block is left out,
            // and a length of 0 gives an empty stretch.
            const uint64_t Begin = TiffStart + uint64_t(Number(*Offsets, I));
            const uint64_t End = Begin + Number(*Lengths, I);
            if (End <= FExif.size())
                List.push_back({Begin, End});
        }
    };
    Pointed(ExifTagCode::ThumbnailOffset, ExifTagCode::ThumbnailLength);
    Pointed(ExifTagCode::StripOffsets, ExifTagCode::StripByteCounts);
    return List;
}

void TExifLayout::Clear(std::span<uint8_t> Block, TExifIfd Ifd) const
{
    std::vector<TExifRange> Kept = {{0, TiffStart + 8}};
    for (size_t Other = 0; Other < FDirectories.size(); ++Other)
        if (TExifIfd(Other) != Ifd)
            for (const TExifRange& R : Parts(TExifIfd(Other)))
                Kept.push_back(R);
    // The kept stretches merged and in order: a stretch meets one of them
    // only if it meets the first that ends after it begins.
    std::sort(Kept.begin(), Kept.end(), [](const TExifRange& A, const TExifRange& B) { return A.Begin < B.Begin; });
    std::vector<TExifRange> Merged;
    // Empty stretches are dropped and touching or overlapping ones joined: [10,20), [15,30) and
    // [30,40) become [10,40).
    for (const TExifRange& R : Kept)
        if (R.Begin == R.End)
            continue;
        else if (!Merged.empty() && R.Begin <= Merged.back().End)
            Merged.back().End = std::max(Merged.back().End, R.End);
        else
            Merged.push_back(R);
    for (const TExifRange& R : Parts(Ifd)) {
        // The first merged stretch ending after R begins is the only one R can meet; if it does,
        // all of R is kept, not just the part outside it.
        const auto Next = std::upper_bound(Merged.begin(), Merged.end(), R.Begin,
                                           [](uint64_t At, const TExifRange& K) { return At < K.End; });
        if (Next == Merged.end() || !Overlap(R, *Next))
            std::fill(Block.begin() + long(R.Begin), Block.begin() + long(R.End), uint8_t(0));
    }
}
