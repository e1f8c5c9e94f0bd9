/*
 * Builds EXIF blocks byte by byte and records where chosen values and stretches lie in them. A
 * block holds a TIFF header after the 6-byte "Exif\0\0" mark, IFD0, an EXIF directory holding a
 * maker note, and optional GPS and thumbnail directories. TWriter turns numbers into bytes in one
 * byte order and lays out one directory at a time. Pointers to later directories start as zero
 * LONGs, which MakeCameraExif patches once the target's position is known. The maker note is built
 * twice: first only to learn its size for a zero-filled placeholder, then at its real position,
 * where it is copied over that placeholder.
 */
#include "tests/support/camera_exif.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "pictures/jpeg/jpeg_codec.h"

namespace {

// A directory entry to write: its value in the directory's byte order. The
// value goes into the entry when it fits, behind the directory otherwise, or,
// when ValueAt is given, nowhere: the entry points there (a block position).
struct TEntry {
    uint16_t Tag, Type;
    uint32_t Count;
    TBytes Value;
    // Zero stands for none, so Directory lays out Value instead.
    size_t ValueAt = 0;
};

// What a directory took: where it begins and where its entries and link end,
// where each entry's value lies, all as block positions.
struct TWritten {
    // TableEnd is just past the 4-byte link to the next directory, so TableEnd - 4 is that link.
    size_t At, TableEnd;
    // One position per entry, in the order of Entries: ValueAt when given, else the entry's own
    // 4-byte field when the value fits, else where the value was appended.
    std::vector<size_t> Values;
};

class TWriter {
public:
    explicit TWriter(bool BigEndian) : Big(BigEndian) {}

    // High byte first only when Big: 0x0FA0 gives 0F A0 big-endian and A0 0F little-endian.
    TBytes Short(std::initializer_list<uint16_t> Values) const
    {
        TBytes B;
        for (uint16_t V : Values)
            B.insert(B.end(), {uint8_t(Big ? V >> 8 : V), uint8_t(Big ? V : V >> 8)});
        return B;
    }
    // Splits each value into 16-bit halves through Short, high half first only when Big, so
    // 0x00000BB8 gives 00 00 0B B8 big-endian or B8 0B 00 00 little-endian.
    TBytes Long(std::initializer_list<uint32_t> Values) const
    {
        TBytes B;
        for (uint32_t V : Values) {
            const TBytes High = Short({uint16_t(V >> 16)}), Low = Short({uint16_t(V)});
            B.insert(B.end(), (Big ? High : Low).begin(), (Big ? High : Low).end());
            B.insert(B.end(), (Big ? Low : High).begin(), (Big ? Low : High).end());
        }
        return B;
    }
    // The characters plus the terminating NUL, so a 5-character text gives 6 bytes, which the
    // ASCII counts must match.
    static TBytes Text(const std::string& S) { return TBytes(S.c_str(), S.c_str() + S.size() + 1); }

    // At is an index into Out; callers pass block positions only where Out starts at block
    // position 0.
    void PutLong(TBytes& Out, size_t At, uint32_t Value) const
    {
        const TBytes B = Long({Value});
        std::copy(B.begin(), B.end(), Out.begin() + long(At));
    }

    // Appends to Out, whose first byte lies at block position Shift, the
    // directory of Entries (tags rising) and its values; offsets count from
    // block position Base.
    TWritten Directory(TBytes& Out, size_t Shift, size_t Base, const std::vector<TEntry>& Entries) const
    {
        TWritten W{Shift + Out.size(), 0, {}};
        // The table is the 2-byte count, then 12 bytes per entry (tag, type, count, value field),
        // then a 4-byte link; value fields and the link start at zero.
        const TBytes Count = Short({uint16_t(Entries.size())});
        Out.insert(Out.end(), Count.begin(), Count.end());
        for (const TEntry& E : Entries) {
            for (const TBytes& Field : {Short({E.Tag, E.Type}), Long({E.Count})})
                Out.insert(Out.end(), Field.begin(), Field.end());
            Out.insert(Out.end(), 4, 0);
        }
        Out.insert(Out.end(), 4, 0);
        W.TableEnd = Shift + Out.size();
        for (size_t I = 0; I < Entries.size(); ++I) {
            const TEntry& E = Entries[I];
            const size_t Field = W.At + 2 + 12 * I + 8 - Shift;
            if (E.ValueAt) {
                W.Values.push_back(E.ValueAt);
                // The offset counts from Base, so a ValueAt of Base + 0x7FFFFFF0 writes
                // 0x7FFFFFF0; nothing is appended.
                PutLong(Out, Field, uint32_t(E.ValueAt - Base));
            } else if (E.Value.size() <= 4) {
                W.Values.push_back(Shift + Field);
                // Short values sit left-aligned in the field, the rest staying zero; an empty
                // value leaves the field all zero.
                std::copy(E.Value.begin(), E.Value.end(), Out.begin() + long(Field));
            } else {
                // Values outside the table start at even block positions, one pad byte added when
                // needed; the recorded position and the written offset both point past the pad.
                if ((Shift + Out.size()) % 2)
                    Out.push_back(0);
                W.Values.push_back(Shift + Out.size());
                PutLong(Out, Field, uint32_t(Shift + Out.size() - Base));
                Out.insert(Out.end(), E.Value.begin(), E.Value.end());
            }
        }
        return W;
    }

    bool Big;
};

constexpr uint16_t Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, Undefined = 7;
// Block position of the TIFF header, behind "Exif\0\0"; offsets in IFD0, the EXIF, GPS and
// thumbnail directories count from here.
constexpr size_t Tiff = 6;

// The maker note of Layout lying at block position At, its pointer past
// itself to Past; B writes in the block's byte order.
TBytes MakerNote(TMakerNoteLayout Layout, const TWriter& B, size_t At, size_t Past)
{
    TBytes Note;
    switch (Layout) {
    case TMakerNoteLayout::FromTiffHeader:
        // The last entry's value is the Past stretch, which the caller lays out. With Past 0, the
        // entry falls back to its empty value instead, adding no bytes either way.
        B.Directory(Note, At, Tiff,
                    {{0x0001, Short, 6, B.Short({12, 3, 0, 4, 1, 2})},
                     {0x0006, Ascii, 15, TWriter::Text("Canon EOS Test")},
                     {0x0007, Ascii, 15, TWriter::Text("Firmware 1.0.2")},
                     {0x000C, Long, 1, B.Long({123456789})},
                     {0x4001, Undefined, 16, {}, Past}});
        break;
    case TMakerNoteLayout::FromOwnHeader: {
        const TWriter Own(!B.Big);
        // This 10-byte prefix is followed by an 8-byte TIFF header naming its first directory 8
        // bytes on, where Directory starts: block position At + 18.
        Note = {'N', 'i', 'k', 'o', 'n', 0, 2, 0x10, 0, 0};
        const TBytes Header = Own.Big ? TBytes{'M', 'M', 0, 42, 0, 0, 0, 8} : TBytes{'I', 'I', 42, 0, 8, 0, 0, 0};
        Note.insert(Note.end(), Header.begin(), Header.end());
        // Offsets count from that header at At + 10, just past the prefix.
        Own.Directory(Note, At, At + 10,
                      {{0x0001, Undefined, 4, {'0', '2', '1', '0'}},
                       {0x0002, Short, 2, Own.Short({0, 200})},
                       {0x0004, Ascii, 8, TWriter::Text("FINE   ")},
                       {0x0005, Ascii, 13, TWriter::Text("AUTO        ")},
                       {0x001D, Ascii, 8, TWriter::Text("7654321")}});
        break;
    }
    case TMakerNoteLayout::FromMakerNote:
        // The 12-byte prefix carries the block's own byte order mark; Base At makes offsets count
        // from the note's first byte.
        Note = {'O', 'L', 'Y', 'M', 'P', 'U', 'S', 0, uint8_t(B.Big ? 'M' : 'I'), uint8_t(B.Big ? 'M' : 'I'), 3, 0};
        B.Directory(Note, At, At,
                    {{0x0000, Undefined, 4, {'0', '1', '0', '0'}},
                     {0x0200, Long, 3, B.Long({0, 7, 0})},
                     {0x0207, Ascii, 6, TWriter::Text("D4029")},
                     {0x0209, Undefined, 12, TWriter::Text("OLYMPUS-ID!")}});
        break;
    case TMakerNoteLayout::Broken:
        // Both entries point by ValueAt, so their offsets are written as given and no value bytes
        // follow the table.
        B.Directory(Note, At, Tiff,
                    {{0x0001, Ascii, 20, {}, Tiff + 0xFFFFFF00u}, {0x0002, Long, 3, {}, Tiff + 0x7FFFFFF0u}});
        break;
    }
    return Note;
}

// The Make text for the layout; Broken falls through to the default text.
const char* Make(TMakerNoteLayout Layout)
{
    switch (Layout) {
    case TMakerNoteLayout::FromTiffHeader: return "Canon";
    case TMakerNoteLayout::FromOwnHeader: return "NIKON CORPORATION";
    case TMakerNoteLayout::FromMakerNote: return "OLYMPUS IMAGING CORP.";
    case TMakerNoteLayout::Broken: break;
    }
    return "Kelvane Optics";
}

}  // namespace

TCameraExif MakeCameraExif(const TCameraSpec& S)
{
    const TWriter B(S.Order == EXIF_BYTE_ORDER_MOTOROLA);
    TCameraExif C;
    C.Order = S.Order;
    TBytes& Out = C.Block;
    Out = {'E', 'x', 'i', 'f', 0, 0, uint8_t(B.Big ? 'M' : 'I'), uint8_t(B.Big ? 'M' : 'I')};
    // 42, then 8: IFD0 follows directly, at block position 14, which is Tiff + 8.
    for (const TBytes& Field : {B.Short({42}), B.Long({8})})
        Out.insert(Out.end(), Field.begin(), Field.end());

    // Tags rise, and each optional entry keeps that order where it is added; the pointer entries
    // hold 0 until their directories are placed.
    std::vector<TEntry> Ifd0 = {{0x0100, Short, 1, B.Short({4000})},
                                {0x0101, Long, 1, B.Long({3000})},
                                {0x010F, Ascii, 0, TWriter::Text(Make(S.MakerNote))},
                                {0x0110, Ascii, 0, TWriter::Text("Test Body 7")}};
    if (S.Orientation >= 0)
        Ifd0.push_back({0x0112, Short, 1, B.Short({uint16_t(S.Orientation)})});
    Ifd0.push_back({0x8769, Long, 1, B.Long({0})});
    if (S.Gps)
        Ifd0.push_back({0x8825, Long, 1, B.Long({0})});
    for (TEntry& E : Ifd0)
        if (E.Type == Ascii)
            E.Count = uint32_t(E.Value.size());
    const TWritten First = B.Directory(Out, 0, Tiff, Ifd0);
    // Indexes follow Ifd0's order: 0 width and 1 height, then 4 orientation when present, then the
    // EXIF pointer at 5 or else 4; the GPS pointer, when present, comes last.
    C.Widths.push_back({First.Values[0], true});
    C.Heights.push_back({First.Values[1], false});
    if (S.Orientation >= 0)
        C.Orientation = First.Values[4];
    C.NextLink = First.TableEnd - 4;
    const size_t ExifPointer = First.Values[S.Orientation >= 0 ? 5 : 4];

    // The note's size, measured at position 0. Its real position is made even by Directory's
    // padding, as 0 is, so the pads inside it fall alike and the size matches.
    const size_t NoteSize = MakerNote(S.MakerNote, B, 0, 0).size();
    // The maker note enters as NoteSize zero bytes and is the last value laid out, so bytes
    // appended next follow it directly.
    const TWritten Exif = B.Directory(Out, 0, Tiff,
                                      {{0x829A, Rational, 1, B.Long({1, 250})},
                                       {0x927C, Undefined, uint32_t(NoteSize), TBytes(NoteSize, 0)},
                                       {0xA002, Short, 1, B.Short({4000})},
                                       {0xA003, Long, 1, B.Long({3000})}});
    // Now that the EXIF directory's position is known, IFD0's pointer to it is patched.
    B.PutLong(Out, ExifPointer, uint32_t(Exif.At - Tiff));
    C.Widths.push_back({Exif.Values[2], true});
    C.Heights.push_back({Exif.Values[3], false});
    C.MakerNote = {Exif.Values[1], Exif.Values[1] + NoteSize};
    // The 16 bytes right after the note, filled 0xA0 to 0xAF; only the FromTiffHeader note's last
    // entry points to them.
    C.PointedPastMakerNote = {Out.size(), Out.size() + 16};
    for (int I = 0; I < 16; ++I)
        Out.push_back(uint8_t(0xA0 + I));
    // Built again at its real position so its offsets are right, then copied over the placeholder
    // of the same size.
    const TBytes Note = MakerNote(S.MakerNote, B, C.MakerNote.first, C.PointedPastMakerNote.first);
    std::copy(Note.begin(), Note.end(), Out.begin() + long(C.MakerNote.first));

    if (S.Gps) {
        const TWritten Gps = B.Directory(Out, 0, Tiff,
                                         {{0x0000, Byte, 4, {2, 3, 0, 0}},
                                          {0x0001, Ascii, 2, {'N', 0}},
                                          {0x0002, Rational, 3, B.Long({48, 1, 51, 1, 2400, 100})}});
        // Values.back() is IFD0's GPS pointer, last because Gps is set here.
        B.PutLong(Out, First.Values.back(), uint32_t(Gps.At - Tiff));
        // The GPS directory, then its 24-byte latitude of three rationals.
        C.Gps = {{Gps.At, Gps.TableEnd}, {Gps.Values[2], Gps.Values[2] + 24}};
    }
    if (S.Thumbnail) {
        const TBytes Picture = EncodeJpeg(Tiny(16, 12), 50);
        const TWritten Thumb = B.Directory(Out, 0, Tiff,
                                           {{0x0103, Short, 1, B.Short({6})},
                                            {0x011A, Rational, 1, B.Long({72, 1})},
                                            {0x0201, Long, 1, B.Long({0})},
                                            {0x0202, Long, 1, B.Long({uint32_t(Picture.size())})}});
        // The picture starts at an even position, and the offset written next points at that
        // start.
        if (Out.size() % 2)
            Out.push_back(0);
        B.PutLong(Out, Thumb.Values[2], uint32_t(Out.size() - Tiff));
        // Links IFD0 to the thumbnail directory; without a thumbnail that link stays 0.
        B.PutLong(Out, C.NextLink, uint32_t(Thumb.At - Tiff));
        // In order: the directory, the 8-byte resolution rational, and the picture.
        C.Thumbnail = {{Thumb.At, Thumb.TableEnd}, {Thumb.Values[1], Thumb.Values[1] + 8}, {Out.size(), Out.size() + Picture.size()}};
        Out.insert(Out.end(), Picture.begin(), Picture.end());
    }
    return C;
}

void PutNumber(std::span<uint8_t> Block, ExifByteOrder Order, TValueAt At, uint32_t Value)
{
    const TWriter W(Order == EXIF_BYTE_ORDER_MOTOROLA);
    // A SHORT takes 2 bytes, Value cut to 16 bits; otherwise 4 bytes.
    const TBytes B = At.Short ? W.Short({uint16_t(Value)}) : W.Long({Value});
    std::copy(B.begin(), B.end(), Block.begin() + long(At.At));
}

TBytes CopiedFor(const TCameraExif& C, int Width, int Height, int Orientation)
{
    TBytes Block = C.Block;
    // Works on a copy; every recorded width and height position takes the new size.
    for (const TValueAt& At : C.Widths)
        PutNumber(Block, C.Order, At, uint32_t(Width));
    for (const TValueAt& At : C.Heights)
        PutNumber(Block, C.Order, At, uint32_t(Height));
    // Position 0 means no Orientation tag, since the block opens with "Exif".
    if (C.Orientation)
        PutNumber(Block, C.Order, {C.Orientation, true}, uint32_t(Orientation));
    // Clears the link and zeroes each thumbnail stretch; without a thumbnail the loop does nothing
    // and the link is already 0.
    PutNumber(Block, C.Order, {C.NextLink, false}, 0);
    for (const auto& [Begin, End] : C.Thumbnail)
        std::fill(Block.begin() + long(Begin), Block.begin() + long(End), uint8_t(0));
    return Block;
}
