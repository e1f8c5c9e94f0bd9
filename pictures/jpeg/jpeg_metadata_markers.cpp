/*
 * Collects metadata markers while libjpeg reads a JPEG header. Install points libjpeg's handlers
 * for APP1, APP2, APP13 and COM at Read. Read takes each marker's length and first bytes, asks a
 * Place method where the rest of the payload goes, and copies it there or skips it. The Place
 * methods sort markers by their head into EXIF, XMP, XMP extension pieces, ICC pieces, Photoshop
 * resources and comments, keeping only the first EXIF block and XMP packet. IccProfile joins the
 * ICC pieces afterwards, and only when every numbered piece came.
 */
#include "pictures/jpeg/jpeg_metadata_markers.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <jerror.h>

#include "pictures/jpeg/jpeg_metadata.h"

namespace {

constexpr uint8_t ExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
// "ICC_PROFILE\0", then the piece's number and the count of pieces.
constexpr uint8_t IccHeader[] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
constexpr size_t IccHeadBytes = sizeof IccHeader + 2;
// The most of a marker read to tell what it is.
constexpr size_t MostHeadBytes = XmpExtensionHeadBytes;

// Whether the HeadBytes bytes at Head begin with Prefix.
bool Begins(const uint8_t* Head, size_t HeadBytes, std::string_view Prefix)
{
    return HeadBytes >= Prefix.size() && std::equal(Prefix.begin(), Prefix.end(), Head,
                                                    [](char A, uint8_t B) { return uint8_t(A) == B; });
}

uint32_t BigEndian32(const uint8_t* P)
{
    return uint32_t(P[0]) << 24 | uint32_t(P[1]) << 16 | uint32_t(P[2]) << 8 | P[3];
}

// The functions below run inside libjpeg, which reports errors by jumping
// back to the caller's setjmp: they hold nothing with a destructor.

// Copies the next Count bytes of the data to To.
void Take(j_decompress_ptr Info, uint8_t* To, size_t Count)
{
    jpeg_source_mgr* Source = Info->src;
    while (Count > 0) {
        // The program's sources never suspend: at the end of the data they
        // hand over an end marker again and again.
        if (Source->bytes_in_buffer == 0 && (!Source->fill_input_buffer(Info) || Source->bytes_in_buffer == 0))
            ERREXIT(Info, JERR_CANT_SUSPEND);
        // Copies no more than the buffer holds now; the loop refills for the rest, so a payload
        // can span several blocks.
        const size_t Now = std::min(Count, Source->bytes_in_buffer);
        std::memcpy(To, Source->next_input_byte, Now);
        Source->next_input_byte += Now;
        Source->bytes_in_buffer -= Now;
        To += Now;
        Count -= Now;
    }
}

void Skip(j_decompress_ptr Info, size_t Count)
{
    if (Count > 0)
        Info->src->skip_input_data(Info, long(Count));
}

}  // namespace

void TPictureMetadataMarkers::Install(jpeg_decompress_struct& Info)
{
    // Read finds this object through client_data, so the object must stay alive until libjpeg has
    // read the header.
    Info.client_data = this;
    jpeg_set_marker_processor(&Info, JPEG_APP0 + 1, &Read);
    jpeg_set_marker_processor(&Info, JPEG_APP0 + 2, &Read);
    jpeg_set_marker_processor(&Info, JPEG_APP0 + 13, &Read);
    jpeg_set_marker_processor(&Info, JPEG_COM, &Read);
}

boolean TPictureMetadataMarkers::Read(j_decompress_ptr Info)
{
    TPictureMetadataMarkers& Self = *static_cast<TPictureMetadataMarkers*>(Info->client_data);
    uint8_t Length[2];
    Take(Info, Length, 2);
    // The length counts its own two bytes; one too short for them has
    // nothing after it, as libjpeg reads it.
    const size_t Bytes = size_t(Length[0]) << 8 | Length[1];
    if (Bytes < 2)
        return TRUE;
    size_t Rest = Bytes - 2;
    const int Marker = Info->unread_marker;
    // APP13 and COM are counted apart from APP1 and APP2, so many comments do not use up the limit
    // that EXIF, XMP and ICC markers share.
    const bool Other = Marker == JPEG_APP0 + 13 || Marker == JPEG_COM;
    // The count goes up before the check, so marker number MaxMarkers + 1 of a kind is the first
    // skipped.
    if (++(Other ? Self.FOthersCount : Self.FCount) > MaxMarkers) {
        (Other ? Self.FOthersSkipped : Self.FSkipped) = true;
        Skip(Info, Rest);
        return TRUE;
    }
    uint8_t Head[MostHeadBytes];
    // Reads just enough to tell the marker apart: up to MostHeadBytes for APP1, the 14-byte ICC
    // head for APP2, the Photoshop header for APP13 and nothing for COM. A shorter payload gives
    // fewer bytes.
    const size_t HeadBytes = std::min(Rest, Marker == JPEG_APP0 + 1    ? MostHeadBytes
                                            : Marker == JPEG_APP0 + 2  ? IccHeadBytes
                                            : Marker == JPEG_APP0 + 13 ? PhotoshopHeader.size()
                                                                       : 0);
    Take(Info, Head, HeadBytes);
    Rest -= HeadBytes;
    uint8_t* Place = nullptr;
    bool OutOfMemory = false;
    // A failed allocation must not pass through libjpeg; it becomes libjpeg's out-of-memory error,
    // which leaves as libjpeg's errors do.
    try {
        Place = Marker == JPEG_APP0 + 1    ? Self.App1Place(Head, HeadBytes, Rest)
                : Marker == JPEG_APP0 + 2  ? Self.IccPlace(Head, HeadBytes, Rest)
                : Marker == JPEG_APP0 + 13 ? Self.App13Place(Head, HeadBytes, Rest)
                                           : Self.CommentPlace(Head, HeadBytes, Rest);
    } catch (const std::bad_alloc&) {
        OutOfMemory = true;
    }
    if (OutOfMemory)
        ERREXIT1(Info, JERR_OUT_OF_MEMORY, 0);
    if (Place)
        Take(Info, Place, Rest);
    else
        Skip(Info, Rest);
    return TRUE;
}

uint8_t* TPictureMetadataMarkers::App1Place(const uint8_t* Head, size_t HeadBytes, size_t Rest)
{
    // The EXIF block keeps its six-byte header, so FExif is the marker's whole payload.
    if (HeadBytes >= sizeof ExifHeader && std::equal(ExifHeader, std::end(ExifHeader), Head)) {
        if (!FExif.empty())
            return nullptr;
        FExif.assign(Head, Head + HeadBytes);
        // Resizing after the assign keeps the head bytes already read and makes room behind them
        // for the rest, which Read copies in.
        FExif.resize(HeadBytes + Rest);
        return FExif.data() + HeadBytes;
    }
    if (Begins(Head, HeadBytes, XmpHeader)) {
        // A second packet is skipped even after an empty first one, as FXmpSeen and not FXmp's
        // emptiness marks that one came.
        if (FXmpSeen)
            return nullptr;
        FXmpSeen = true;
        // The packet leaves out its header but keeps the payload bytes the head already took: a
        // 40-byte head gives 11 bytes, then Rest more.
        FXmp.assign(Head + XmpHeader.size(), Head + HeadBytes);
        FXmp.resize(HeadBytes - XmpHeader.size() + Rest);
        return reinterpret_cast<uint8_t*>(FXmp.data()) + (HeadBytes - XmpHeader.size());
    }
    // A piece needs its whole head: the 32-byte GUID, then the whole extension's length and this
    // piece's offset, both big-endian 32-bit numbers.
    if (!Begins(Head, HeadBytes, XmpExtensionHeader) || HeadBytes < XmpExtensionHeadBytes || FTooLarge)
        return nullptr;
    // The limit is on all pieces together; once over it, FTooLarge refuses every later piece as
    // well.
    FPieceBytes += Rest;
    if (FPieceBytes > MaxExtendedXmpBytes) {
        // No extension the program takes: its pieces are let go.
        FTooLarge = true;
        // Swapping with an empty vector frees the list's storage along with the pieces.
        std::vector<TXmpExtensionPiece>().swap(FPieces);
        return nullptr;
    }
    const uint8_t* Guid = Head + XmpExtensionHeader.size();
    TXmpExtensionPiece& Piece = FPieces.emplace_back();
    Piece.Guid.assign(Guid, Guid + 32);
    Piece.Whole = BigEndian32(Guid + 32);
    Piece.Offset = BigEndian32(Guid + 36);
    Piece.Bytes.resize(Rest);
    return reinterpret_cast<uint8_t*>(Piece.Bytes.data());
}

uint8_t* TPictureMetadataMarkers::App13Place(const uint8_t* Head, size_t HeadBytes, size_t Rest)
{
    if (!Begins(Head, HeadBytes, PhotoshopHeader))
        return nullptr;
    // Each Photoshop marker is kept as its own piece without its header, in the order the markers
    // came.
    return FPhotoshop.emplace_back(Rest).data();
}

uint8_t* TPictureMetadataMarkers::CommentPlace(const uint8_t*, size_t, size_t Rest)
{
    // COM has no header to check, so every comment is kept whole.
    return FComments.emplace_back(Rest).data();
}

uint8_t* TPictureMetadataMarkers::IccPlace(const uint8_t* Head, size_t HeadBytes, size_t Rest)
{
    if (FIccDisagrees || HeadBytes != IccHeadBytes || !std::equal(IccHeader, std::end(IccHeader), Head))
        return nullptr;
    const int Number = Head[sizeof IccHeader];
    const int Count = Head[sizeof IccHeader + 1];
    if (FIccCount == 0)
        FIccCount = Count;
    // The first piece fixes the count, and a count of 0 fails here. A later piece with another
    // count, a number of 0 or above the count, or a repeated number spoils the whole profile: with
    // count 3, pieces 1, 2, 2 fail at the second 2.
    if (Count != FIccCount || Number == 0 || Number > FIccCount || FIccPresent[size_t(Number)]) {
        // No profile, whatever follows: its pieces are let go.
        FIccDisagrees = true;
        for (std::vector<uint8_t>& Piece : FIccPieces)
            std::vector<uint8_t>().swap(Piece);
        return nullptr;
    }
    FIccPresent[size_t(Number)] = true;
    std::vector<uint8_t>& Piece = FIccPieces[Number];
    Piece.resize(Rest);
    return Piece.data();
}

std::vector<uint8_t> TPictureMetadataMarkers::IccProfile() const
{
    // An FIccCount of 0 means no ICC marker was taken.
    if (FIccDisagrees || FIccCount == 0)
        return {};
    size_t Total = 0;
    // Pieces are joined in number order, whatever order the markers came in; a missing number
    // gives no profile.
    for (int Number = 1; Number <= FIccCount; ++Number) {
        if (!FIccPresent[size_t(Number)])
            return {};
        Total += FIccPieces[Number].size();
    }
    std::vector<uint8_t> Profile;
    Profile.reserve(Total);
    for (int Number = 1; Number <= FIccCount; ++Number)
        Profile.insert(Profile.end(), FIccPieces[Number].begin(), FIccPieces[Number].end());
    return Profile;
}
