/*
 * Tells HEIF and AVIF data apart by the major brand of the 'ftyp' box it begins with, compared as
 * four bytes at offset 8.
 */
#include "pictures/heif/heif_brands.h"

#include <cstring>

namespace {

// Whether FirstBytes hold "ftyp" at 4 and one of Brands at 8.
bool HasMajorBrand(std::span<const uint8_t> FirstBytes, std::initializer_list<const char*> Brands)
{
    // Twelve bytes hold the box's size, "ftyp" and the brand; shorter data never matches.
    if (FirstBytes.size() < 12 || !BeginsWithFileType(FirstBytes))
        return false;
    for (const char* Brand : Brands)
        if (std::memcmp(FirstBytes.data() + 8, Brand, 4) == 0)
            return true;
    return false;
}

}  // namespace

bool BeginsWithFileType(std::span<const uint8_t> FirstBytes)
{
    // The box's size field is not checked.
    return FirstBytes.size() >= 8 && std::memcmp(FirstBytes.data() + 4, "ftyp", 4) == 0;
}

bool IsHeifData(std::span<const uint8_t> FirstBytes)
{
    return HasMajorBrand(FirstBytes, {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"});
}

bool IsAvifData(std::span<const uint8_t> FirstBytes)
{
    return HasMajorBrand(FirstBytes, {"avif", "avis"});
}
