// The APP1 and APP2 markers of a JPEG header, read by a marker processor of
// the program's own as libjpeg comes to them. The first EXIF block and the
// pieces of an ICC profile are kept; every other such marker is passed over
// after the few bytes that tell what it is. libjpeg's own saving of markers
// keeps them all, at a cost that grows with the square of their number; here
// a marker costs no more than its bytes, and beyond MaxMarkers of them the
// rest are skipped unread. Every read goes through libjpeg's data source, so
// a length that runs past the data reads no further than the data.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <jpeglib.h>

class TJpegMetadataMarkers {
public:
    // The APP1 and APP2 markers read in one header; those beyond are
    // skipped. Real files carry a handful.
    static constexpr int MaxMarkers = 1000;

    // Has libjpeg hand Info's APP1 and APP2 markers to this reader, which
    // must outlive the reading of Info's header; takes Info's client_data.
    // Reports errors through Info's error manager.
    void Install(jpeg_decompress_struct& Info);

    // After the header: the payload of the first APP1 marker that begins
    // with "Exif\0\0", that header included; empty for none.
    const std::vector<uint8_t>& Exif() const { return FExif; }
    // After the header: the ICC profile, its pieces joined in their order;
    // empty for none, and when the pieces do not agree (a piece missing,
    // repeated or numbered beyond the count, or two counts that differ).
    std::vector<uint8_t> IccProfile() const;
    // Whether there were more than MaxMarkers markers, the rest skipped.
    bool Skipped() const { return FSkipped; }

private:
    static boolean Read(j_decompress_ptr Info);
    // Where the rest of a marker whose payload begins with Head, Rest bytes
    // after it, is to be kept; null when it is not kept. Raises bad_alloc.
    uint8_t* ExifPlace(const uint8_t* Head, size_t HeadBytes, size_t Rest);
    uint8_t* IccPlace(const uint8_t* Head, size_t HeadBytes, size_t Rest);

    int FCount = 0;
    bool FSkipped = false;
    std::vector<uint8_t> FExif;
    // The profile's pieces by their number (1 to FIccCount).
    int FIccCount = 0;
    bool FIccDisagrees = false;
    std::bitset<256> FIccPresent;
    std::vector<uint8_t> FIccPieces[256];
};
