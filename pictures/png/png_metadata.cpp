#include "pictures/png/png_metadata.h"

#include <cstring>
#include <string_view>

#include "pictures/decoding_budget.h"
#include "pictures/exif_payload.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/png/png_reader.h"
#include "pictures/png/spng_context.h"

namespace {

constexpr std::string_view XmpKeyword = "XML:com.adobe.xmp";
constexpr std::string_view CommentKeyword = "Comment";
// The chunks read here; the others libspng keeps are of no use to a result.
constexpr const char* MetadataChunks[] = {"eXIf", "iCCP", "iTXt", "tEXt", "zTXt", "pHYs"};
constexpr uint32_t PerMetre = 1;

std::string TooLarge(const std::string& What, size_t Limit)
{
    return What + " larger than " + std::to_string(Limit) + " bytes in the PNG file; not copied";
}

uint32_t BigEndian32(const uint8_t* P)
{
    return uint32_t(P[0]) << 24 | uint32_t(P[1]) << 16 | uint32_t(P[2]) << 8 | P[3];
}

// What the file's chunks are, from their lengths and types alone, no
// further than Data holds: libspng drops a damaged metadata chunk without a
// word, and reads those after the image data only once it is inflated.
struct TChunksHeld {
    bool Exif = false;
    bool Icc = false;
    bool MetadataAfterImageData = false;
};

TChunksHeld ChunksHeld(std::span<const uint8_t> Data)
{
    TChunksHeld Held;
    bool AfterImage = false;
    for (size_t At = 8; Data.size() - At >= 12;) {
        const uint64_t Length = BigEndian32(Data.data() + At);
        const char* Type = reinterpret_cast<const char*>(Data.data() + At + 4);
        Held.Exif = Held.Exif || std::memcmp(Type, "eXIf", 4) == 0;
        Held.Icc = Held.Icc || std::memcmp(Type, "iCCP", 4) == 0;
        if (std::memcmp(Type, "IDAT", 4) == 0)
            AfterImage = true;
        else if (AfterImage)
            for (const char* Name : MetadataChunks)
                Held.MetadataAfterImageData = Held.MetadataAfterImageData || std::memcmp(Type, Name, 4) == 0;
        if (Length > Data.size() - At - 12)
            break;
        At += 12 + Length;
    }
    return Held;
}

// Inflates the image data row by row into one row's room, so that libspng
// goes on to the chunks after it; false when the data is damaged. Nothing
// is inflated, and false given, for a picture beyond the decoding budget of
// a file of FileBytes: loading refuses it anyway.
bool ReadPastImageData(spng_ctx* Context, size_t FileBytes)
{
    spng_ihdr Header{};
    size_t Bytes = 0;
    if (spng_get_ihdr(Context, &Header) != 0 || spng_decoded_image_size(Context, SPNG_FMT_PNG, &Bytes) != 0 ||
        !WithinDecodingBudget(Bytes, FileBytes) ||
        spng_decode_image(Context, nullptr, 0, SPNG_FMT_PNG, SPNG_DECODE_PROGRESSIVE) != 0)
        return false;
    std::vector<uint8_t> Row(Bytes / Header.height);
    int Code = 0;
    do
        Code = spng_decode_row(Context, Row.data(), Row.size());
    while (Code == 0);
    return Code == SPNG_EOI;
}

// Reads one part through Get (a libspng getter); false, with the damage in
// LeftOut, when libspng could not read the chunks.
template <typename TPart, typename TGet>
bool Part(spng_ctx* Context, TGet Get, TPart& Got, bool& Found, TPictureMetadata& Metadata)
{
    const int Code = Get(Context, &Got);
    Found = Code == 0;
    if (Code == 0 || Code == SPNG_ECHUNKAVAIL)
        return true;
    Metadata.LeftOut.push_back(std::string("damaged metadata in the PNG file (") + spng_strerror(Code) +
                               "); not copied");
    return false;
}

void ReadText(spng_ctx* Context, TPictureMetadata& Metadata)
{
    uint32_t Count = 0;
    if (spng_get_text(Context, nullptr, &Count) != 0)
        return;
    std::vector<spng_text> Texts(Count);
    if (spng_get_text(Context, Texts.data(), &Count) != 0)
        return;
    for (const spng_text& Text : Texts) {
        const std::string_view Keyword(Text.keyword);
        if (Keyword == XmpKeyword && Text.type == SPNG_ITXT && Metadata.Xmp.empty()) {
            if (Text.length > MaxExtendedXmpBytes)
                Metadata.LeftOut.push_back(TooLarge("an XMP packet", MaxExtendedXmpBytes));
            else
                Metadata.Xmp.assign(Text.text, Text.length);
        } else if (Keyword == CommentKeyword) {
            if (Text.length > MaxCommentBytes)
                Metadata.LeftOut.push_back(TooLarge("a comment", MaxCommentBytes));
            else
                Metadata.Comments.emplace_back(Text.text, Text.text + Text.length);
        }
    }
}

// The density of a pHYs chunk in pixels per metre, as a JFIF density in
// pixels per centimetre when that is exact.
std::optional<TJfifDensity> Density(const spng_phys& Phys)
{
    if (Phys.unit_specifier != PerMetre || Phys.ppu_x % 100 != 0 || Phys.ppu_y % 100 != 0 || Phys.ppu_x == 0 ||
        Phys.ppu_y == 0 || Phys.ppu_x / 100 > 0xFFFF || Phys.ppu_y / 100 > 0xFFFF)
        return std::nullopt;
    return TJfifDensity{2, uint16_t(Phys.ppu_x / 100), uint16_t(Phys.ppu_y / 100)};
}

// Every part libspng has read so far; Damaged set when it could not read
// them all. An EXIF block or a profile that Held says is there but libspng
// dropped is left out with a line.
TPictureMetadata ReadParts(spng_ctx* Context, const TChunksHeld& Held, bool& Damaged)
{
    TPictureMetadata Metadata;
    Damaged = true;
    bool Found = false;
    spng_exif Exif{};
    if (!Part(Context, spng_get_exif, Exif, Found, Metadata))
        return Metadata;
    if (!Found && Held.Exif) {
        Metadata.LeftOut.push_back("damaged EXIF data in the PNG file; not copied");
    } else if (Found && Exif.length > MaxExifBytes - ExifHeader.size()) {
        Metadata.LeftOut.push_back(TooLarge("EXIF data", MaxExifBytes - ExifHeader.size()));
    } else if (Found) {
        Metadata.Exif.assign(ExifHeader.begin(), ExifHeader.end());
        Metadata.Exif.insert(Metadata.Exif.end(), Exif.data, Exif.data + Exif.length);
    }
    spng_iccp Iccp{};
    if (!Part(Context, spng_get_iccp, Iccp, Found, Metadata))
        return Metadata;
    if (!Found && Held.Icc)
        Metadata.LeftOut.push_back("damaged colour profile in the PNG file; not copied");
    else if (Found && Iccp.profile_len > MaxIccBytes)
        Metadata.LeftOut.push_back(TooLarge("a colour profile", MaxIccBytes));
    else if (Found)
        Metadata.Icc.assign(Iccp.profile, Iccp.profile + Iccp.profile_len);
    spng_phys Phys{};
    if (!Part(Context, spng_get_phys, Phys, Found, Metadata))
        return Metadata;
    if (Found)
        Metadata.Density = Density(Phys);
    ReadText(Context, Metadata);
    Damaged = false;
    return Metadata;
}

}  // namespace

TPictureMetadata ReadPngMetadata(std::span<const uint8_t> Data, std::vector<std::string>*)
{
    if (!HoldsPngSignature(Data))
        return {};
    const TSpngContext Context = OpenPngData(Data);
    spng_ihdr Header{};
    // A header libspng refuses leaves the picture unread, and its metadata
    // with it: loading tells why.
    if (spng_get_ihdr(Context.get(), &Header) != 0)
        return {};
    const TChunksHeld Held = ChunksHeld(Data);
    bool Damaged = false;
    // Before the image data is inflated, a chunk after it is not yet read:
    // not dropped.
    TChunksHeld Before = Held;
    if (Held.MetadataAfterImageData)
        Before.Exif = Before.Icc = false;
    TPictureMetadata Metadata = ReadParts(Context.get(), Before, Damaged);
    if (Damaged || !Held.MetadataAfterImageData)
        return Metadata;
    if (!ReadPastImageData(Context.get(), Data.size())) {
        Metadata.LeftOut.push_back("damaged or oversized image data in the PNG file; metadata after it not copied");
        return Metadata;
    }
    return ReadParts(Context.get(), Held, Damaged);
}
