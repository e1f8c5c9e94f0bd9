#include "pictures/tiff/tiff_metadata.h"

#include <algorithm>
#include <optional>

#include "base/error.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/jpeg/photoshop_resources.h"
#include "pictures/tiff/tiff_session.h"
#include "pixel/errors.h"

namespace {

// The bytes of the first page's tag Tag, one of those libtiff gives as a
// count and a pointer; empty for none.
std::span<const uint8_t> TagBytes(TIFF* Tiff, uint32_t Tag)
{
    uint32_t Count = 0;
    const void* Bytes = nullptr;
    if (!TIFFGetField(Tiff, Tag, &Count, &Bytes) || !Bytes)
        return {};
    return {static_cast<const uint8_t*>(Bytes), Count};
}

void ReadIcc(TIFF* Tiff, TPictureMetadata& Metadata)
{
    const std::span<const uint8_t> Icc = TagBytes(Tiff, TIFFTAG_ICCPROFILE);
    if (Icc.size() > MaxIccBytes)
        Metadata.LeftOut.push_back("colour profile too large for a JPEG file in the TIFF file; not copied");
    else
        Metadata.Icc.assign(Icc.begin(), Icc.end());
}

void ReadXmp(TIFF* Tiff, TPictureMetadata& Metadata)
{
    const std::span<const uint8_t> Xmp = TagBytes(Tiff, TIFFTAG_XMLPACKET);
    if (Xmp.size() > MaxExtendedXmpBytes)
        Metadata.LeftOut.push_back("XMP data larger than " + std::to_string(MaxExtendedXmpBytes >> 20) +
                                   " MiB in the TIFF file; not copied");
    else
        Metadata.Xmp.assign(Xmp.begin(), Xmp.end());
}

// A JPEG carries Photoshop resources over as many APP13 markers as they need,
// a resource running on from one into the next: the same cut is made here.
// IPTC data the resources lack may stand alone in the IPTC-NAA tag, where
// ExifTool writes it: it becomes their IPTC resource.
void ReadPhotoshop(TIFF* Tiff, TPictureMetadata& Metadata)
{
    std::span<const uint8_t> Given = TagBytes(Tiff, TIFFTAG_PHOTOSHOP);
    if (!ArePhotoshopResources(Given)) {
        Metadata.LeftOut.push_back("damaged IPTC data in the TIFF file; not copied");
        Given = {};
    }
    std::vector<uint8_t> Resources(Given.begin(), Given.end());
    if (std::optional<std::vector<uint8_t>> With = PhotoshopWithIptc(Given, TagBytes(Tiff, TIFFTAG_RICHTIFFIPTC)))
        Resources = std::move(*With);
    else
        Metadata.LeftOut.push_back("damaged IPTC data in the TIFF file's IPTC-NAA tag; not copied");
    for (size_t At = 0; At < Resources.size(); At += MaxPhotoshopBytes) {
        const auto Begin = Resources.begin() + ptrdiff_t(At);
        Metadata.Photoshop.emplace_back(Begin, Begin + ptrdiff_t(std::min(MaxPhotoshopBytes, Resources.size() - At)));
    }
}

}  // namespace

TPictureMetadata ReadTiffMetadata(std::span<const uint8_t> Data, std::vector<std::string>*)
{
    std::optional<TTiffSession> Session;
    try {
        Session.emplace(Data);
    } catch (const EOutOfMemory&) {
        throw;
    } catch (const EError&) {
        // Data the picture's reader cannot open: that reader tells why.
        return {};
    }
    TPictureMetadata Metadata;
    ReadIcc(Session->Get(), Metadata);
    ReadXmp(Session->Get(), Metadata);
    ReadPhotoshop(Session->Get(), Metadata);
    return Metadata;
}
