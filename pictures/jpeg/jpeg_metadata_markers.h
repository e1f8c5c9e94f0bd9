// The APP1, APP2, APP13 and COM markers of a JPEG header, read by a marker
// processor of the program's own as libjpeg comes to them. The first EXIF
// block, the first XMP packet, the pieces of an XMP extension and of an ICC
// profile, the Photoshop resources and the comments are kept; every other
// such marker is passed over after the few bytes that tell what it is.
// libjpeg's own saving of markers keeps them all, at a cost that grows with
// the square of their number; here a marker costs no more than its bytes,
// and beyond MaxMarkers APP1 and APP2 markers, or MaxMarkers APP13 and COM
// markers, the rest of them are skipped unread. Every read goes through
// libjpeg's data source, so a length that runs past the data reads no
// further than the data.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "pictures/jpeg/xmp_extension.h"

class TPictureMetadataMarkers {
public:
    // The APP1 and APP2 markers, and the APP13 and COM markers, read in one
    // header; those beyond are skipped. Real files carry a handful.
    static constexpr int MaxMarkers = 1000;

    // Has libjpeg hand Info's APP1, APP2, APP13 and COM markers to this
    // reader, which must outlive the reading of Info's header; takes Info's
    // client_data. Reports errors through Info's error manager.
    void Install(jpeg_decompress_struct& Info);

    // After the header: the payload of the first APP1 marker that begins
    // with "Exif\0\0", that header included; empty for none.
    const std::vector<uint8_t>& Exif() const { return FExif; }
    // After the header: the ICC profile, its pieces joined in their order;
    // empty for none, and when the pieces do not agree (a piece missing,
    // repeated or numbered beyond the count, or two counts that differ).
    std::vector<uint8_t> IccProfile() const;
    // After the header: the first XMP packet, without its header.
    const std::string& Xmp() const { return FXmp; }
    // After the header: the pieces of XMP extensions, in their order, until
    // their bytes pass MaxExtendedXmpBytes: then none (ExtensionTooLarge).
    const std::vector<TXmpExtensionPiece>& ExtensionPieces() const { return FPieces; }
    bool ExtensionTooLarge() const { return FTooLarge; }
    // After the header: the Photoshop resources of each APP13 marker that
    // begins with "Photoshop 3.0\0", without that header; each comment.
    const std::vector<std::vector<uint8_t>>& Photoshop() const { return FPhotoshop; }
    const std::vector<std::vector<uint8_t>>& Comments() const { return FComments; }
    // Whether there were more than MaxMarkers APP1 and APP2 markers, the rest
    // skipped; the same of APP13 and COM markers.
    bool Skipped() const { return FSkipped; }
    bool OthersSkipped() const { return FOthersSkipped; }

private:
    static boolean Read(j_decompress_ptr Info);
    // Where the rest of a marker whose payload begins with Head, Rest bytes
    // after it, is to be kept; null when it is not kept. Raises bad_alloc.
    uint8_t* App1Place(const uint8_t* Head, size_t HeadBytes, size_t Rest);
    uint8_t* IccPlace(const uint8_t* Head, size_t HeadBytes, size_t Rest);
    uint8_t* App13Place(const uint8_t* Head, size_t HeadBytes, size_t Rest);
    uint8_t* CommentPlace(const uint8_t* Head, size_t HeadBytes, size_t Rest);

    int FCount = 0;
    int FOthersCount = 0;
    bool FSkipped = false;
    bool FOthersSkipped = false;
    std::vector<uint8_t> FExif;
    std::string FXmp;
    bool FXmpSeen = false;
    std::vector<TXmpExtensionPiece> FPieces;
    size_t FPieceBytes = 0;
    bool FTooLarge = false;
    std::vector<std::vector<uint8_t>> FPhotoshop;
    std::vector<std::vector<uint8_t>> FComments;
    // The profile's pieces by their number (1 to FIccCount).
    int FIccCount = 0;
    bool FIccDisagrees = false;
    std::bitset<256> FIccPresent;
    std::vector<uint8_t> FIccPieces[256];
};
