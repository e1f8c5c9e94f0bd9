/*
 * Builds the metadata a JPEG written from a JPEG source takes over, keeping only parts that read
 * well and adding a line for the user for each part dropped. MarkersForOutput copies the density
 * and comments, checks the Photoshop resources as one joined run, and has KeepXmp rewrite the
 * packet for the written picture. RemoveXmpLocation and RemoveIptcLocation then work on that
 * result and count on it holding only readable packets and whole resources.
 */
#include "pictures/jpeg/jpeg_markers_for_output.h"

#include <algorithm>

#include "pictures/jpeg/photoshop_resources.h"
#include "pictures/xmp/xmp_packet.h"

namespace {

// Sets Kept's packet and extension from Source's, or says why not.
void KeepXmp(const TPictureMetadata& Source, int Width, int Height, int Orientation, size_t MaxXmp,
             TPictureMetadata& Kept, std::vector<std::string>& Warnings)
{
    if (Source.Xmp.empty())
        return;
    std::optional<std::string> Packet = XmpForOutput(Source.Xmp, Width, Height, Orientation);
    if (!Packet) {
        Warnings.push_back("damaged XMP data; not copied");
        return;
    }
    // The limit is checked on the rewritten packet, which may be longer or shorter than the
    // source's.
    if (Packet->size() > MaxXmp) {
        Warnings.push_back("XMP data too large for its marker once made true to the result; not copied");
        return;
    }
    Kept.Xmp = std::move(*Packet);
    // An extension is looked at only once its packet is kept; a dropped packet takes its extension
    // with it.
    if (Source.ExtendedXmp.empty())
        return;
    const std::optional<std::string> Extension = XmpForOutput(Source.ExtendedXmp, Width, Height, Orientation);
    if (!Extension) {
        Warnings.push_back("damaged extended XMP data; not copied");
    } else if (*Extension != Source.ExtendedXmp) {
        Warnings.push_back("extended XMP data that tells of the source's size or orientation; not copied");
    } else {
        Kept.ExtendedXmp = Source.ExtendedXmp;
        Kept.ExtendedXmpGuid = Source.ExtendedXmpGuid;
    }
}

}  // namespace

TPictureMetadata MarkersForOutput(const TPictureMetadata& Source, int Width, int Height, int Orientation,
                               std::vector<std::string>& Warnings, size_t MaxXmp)
{
    TPictureMetadata Kept;
    // The source's own reasons for leaving parts out come first, before any found here.
    Warnings.insert(Warnings.end(), Source.LeftOut.begin(), Source.LeftOut.end());
    Kept.Density = Source.Density;
    KeepXmp(Source, Width, Height, Orientation, MaxXmp, Kept, Warnings);
    std::vector<uint8_t> Joined;
    for (const std::vector<uint8_t>& Resources : Source.Photoshop)
        Joined.insert(Joined.end(), Resources.begin(), Resources.end());
    // Resources may be split over several APP13 markers, so they are checked joined, but they are
    // kept in the markers they came in.
    if (ArePhotoshopResources(Joined))
        Kept.Photoshop = Source.Photoshop;
    else
        Warnings.push_back("damaged IPTC data; not copied");
    Kept.Comments = Source.Comments;
    return Kept;
}

void RemoveXmpLocation(TPictureMetadata& Kept, std::vector<std::string>& Warnings)
{
    // MarkersForOutput keeps only packets that read well.
    Kept.Xmp = XmpWithoutLocation(Kept.Xmp).value_or("");
    if (!Kept.ExtendedXmp.empty() && XmpWithoutLocation(Kept.ExtendedXmp) != Kept.ExtendedXmp) {
        Warnings.push_back("extended XMP data that tells where the photo was taken; not copied");
        Kept.ExtendedXmp.clear();
        Kept.ExtendedXmpGuid.clear();
    }
}

void RemoveIptcLocation(TPictureMetadata& Kept)
{
    std::vector<uint8_t> Joined;
    for (const std::vector<uint8_t>& Resources : Kept.Photoshop)
        Joined.insert(Joined.end(), Resources.begin(), Resources.end());
    // MarkersForOutput keeps only whole resources.
    const std::vector<uint8_t> Placeless = PhotoshopWithoutLocation(Joined).value_or(std::vector<uint8_t>{});
    if (Placeless == Joined)
        return;
    Kept.Photoshop.clear();
    // The joined bytes are cut into pieces of MaxPhotoshopBytes, the last taking the remainder:
    // 70000 bytes give one piece of 65519 and one of 4481.
    for (size_t P = 0; P < Placeless.size(); P += MaxPhotoshopBytes)
        Kept.Photoshop.emplace_back(Placeless.begin() + long(P),
                                    Placeless.begin() + long(std::min(Placeless.size(), P + MaxPhotoshopBytes)));
}
