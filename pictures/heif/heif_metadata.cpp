#include "pictures/heif/heif_metadata.h"

#include <libheif/heif.h>

#include <optional>
#include <string_view>

#include "base/error.h"
#include "pictures/exif_payload.h"
#include "pictures/heif/heif_context.h"
#include "pictures/jpeg/exif_metadata.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/xmp/xmp_packet.h"
#include "pixel/errors.h"

namespace {

// The metadata block Id of the primary picture, whole; none when libheif
// cannot give it.
std::optional<std::vector<uint8_t>> Block(const heif_image_handle* Primary, heif_item_id Id)
{
    std::vector<uint8_t> Bytes(heif_image_handle_get_metadata_size(Primary, Id));
    if (heif_image_handle_get_metadata(Primary, Id, Bytes.data()).code != heif_error_Ok)
        return std::nullopt;
    return Bytes;
}

// The first block of the primary picture whose type is Type (and, when
// given, whose content type is ContentType); 0 for none.
heif_item_id FirstBlock(const heif_image_handle* Primary, const char* Type, std::string_view ContentType = {})
{
    const int Count = heif_image_handle_get_number_of_metadata_blocks(Primary, Type);
    if (Count <= 0)
        return 0;
    std::vector<heif_item_id> Ids(size_t(Count), 0);
    heif_image_handle_get_list_of_metadata_block_IDs(Primary, Type, Ids.data(), Count);
    for (const heif_item_id Id : Ids) {
        const char* Content = heif_image_handle_get_metadata_content_type(Primary, Id);
        if (ContentType.empty() || (Content && ContentType == Content))
            return Id;
    }
    return 0;
}

// An Exif item begins with the 32-bit big-endian offset from its end to the
// TIFF header: what lies between (often nothing, or "Exif\0\0") is skipped.
void ReadExif(const heif_image_handle* Primary, TPictureMetadata& Metadata)
{
    const heif_item_id Id = FirstBlock(Primary, "Exif");
    if (!Id)
        return;
    const std::optional<std::vector<uint8_t>> Item = Block(Primary, Id);
    if (!Item || Item->size() < 4) {
        Metadata.LeftOut.push_back("damaged EXIF data in the HEIF file; not copied");
        return;
    }
    const uint64_t Skip = uint64_t((*Item)[0]) << 24 | (*Item)[1] << 16 | (*Item)[2] << 8 | (*Item)[3];
    if (Skip > Item->size() - 4) {
        Metadata.LeftOut.push_back("damaged EXIF data in the HEIF file; not copied");
        return;
    }
    const std::span<const uint8_t> Tiff = std::span<const uint8_t>(*Item).subspan(size_t(4 + Skip));
    if (ExifHeader.size() + Tiff.size() > MaxExifBytes) {
        Metadata.LeftOut.push_back("EXIF data too large for a JPEG marker in the HEIF file; not copied");
        return;
    }
    std::vector<uint8_t> Exif(ExifHeader.begin(), ExifHeader.end());
    Exif.insert(Exif.end(), Tiff.begin(), Tiff.end());
    Metadata.Exif = ExifUpright(Exif);
    if (Metadata.Exif.empty())
        Metadata.LeftOut.push_back("damaged EXIF data in the HEIF file; not copied");
}

void ReadXmp(const heif_image_handle* Primary, TPictureMetadata& Metadata)
{
    const heif_item_id Id = FirstBlock(Primary, "mime", "application/rdf+xml");
    if (!Id)
        return;
    if (heif_image_handle_get_metadata_size(Primary, Id) > MaxExtendedXmpBytes) {
        Metadata.LeftOut.push_back("XMP data larger than " + std::to_string(MaxExtendedXmpBytes >> 20) +
                                   " MiB in the HEIF file; not copied");
        return;
    }
    const std::optional<std::vector<uint8_t>> Item = Block(Primary, Id);
    if (!Item) {
        Metadata.LeftOut.push_back("damaged XMP data in the HEIF file; not copied");
        return;
    }
    // The picture is read upright, as for the EXIF block.
    const std::optional<std::string> Upright = XmpUpright({reinterpret_cast<const char*>(Item->data()), Item->size()});
    if (!Upright) {
        Metadata.LeftOut.push_back("damaged XMP data in the HEIF file; not copied");
        return;
    }
    Metadata.Xmp = *Upright;
}

// Only a profile of its own ('prof', or 'rICC' of a restricted one) can be
// copied: colour coefficients ('nclx') alone are no profile.
void ReadIcc(const heif_image_handle* Primary, TPictureMetadata& Metadata)
{
    const heif_color_profile_type Type = heif_image_handle_get_color_profile_type(Primary);
    if (Type != heif_color_profile_type_prof && Type != heif_color_profile_type_rICC)
        return;
    const size_t Size = heif_image_handle_get_raw_color_profile_size(Primary);
    if (Size == 0)
        return;
    if (Size > MaxIccBytes) {
        Metadata.LeftOut.push_back("colour profile too large for a JPEG file in the HEIF file; not copied");
        return;
    }
    std::vector<uint8_t> Icc(Size);
    if (heif_image_handle_get_raw_color_profile(Primary, Icc.data()).code != heif_error_Ok) {
        Metadata.LeftOut.push_back("damaged colour profile in the HEIF file; not copied");
        return;
    }
    Metadata.Icc = std::move(Icc);
}

}  // namespace

TPictureMetadata ReadHeifMetadata(std::span<const uint8_t> Data, std::vector<std::string>*)
{
    std::optional<THeifFile> File;
    try {
        File.emplace(Data);
    } catch (const EOutOfMemory&) {
        throw;
    } catch (const EError&) {
        // A file the picture's reader refuses: that reader tells why.
        return {};
    }
    TPictureMetadata Metadata;
    ReadExif(File->Primary(), Metadata);
    ReadXmp(File->Primary(), Metadata);
    ReadIcc(File->Primary(), Metadata);
    return Metadata;
}
