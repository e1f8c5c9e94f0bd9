/*
 * Refuses a picture whose claimed decoded size is out of proportion to its file, before anything
 * is decoded, unless the Large JPEG option is set; the refusal states the pixel size, the memory
 * and the file length in rounded units.
 */
#include "app/decoded_cost.h"

#include <cstdio>
#include <string>

#include "pixel/errors.h"

namespace {

// Bytes in words: "980 KB", "2.9 GB".
std::string Amount(uint64_t Bytes)
{
    char Text[32];
    // Decimal units: 980000 bytes gives "980 KB" and 2900000000 gives "2.9 GB"; 999600 bytes gives
    // "1000 KB", since the unit is chosen by the exact count before rounding.
    if (Bytes < 1000)
        std::snprintf(Text, sizeof Text, "%llu bytes", static_cast<unsigned long long>(Bytes));
    else if (Bytes < 1000000)
        std::snprintf(Text, sizeof Text, "%.0f KB", double(Bytes) / 1e3);
    else if (Bytes < 1000000000)
        std::snprintf(Text, sizeof Text, "%.0f MB", double(Bytes) / 1e6);
    else
        std::snprintf(Text, sizeof Text, "%.1f GB", double(Bytes) / 1e9);
    return Text;
}

}  // namespace

void CheckDecodedCost(const TPictureExtent& Claimed, const TScaleOptions& Options)
{
    // With LargeJpeg the budget is not consulted at all.
    if (Options.LargeJpeg || WithinDecodingBudget(Claimed.DecodedBytes, Claimed.FileBytes))
        return;
    throw EPictureTooLarge("The picture claims " + std::to_string(Claimed.Width) + "x" +
                           std::to_string(Claimed.Height) + " pixels, which would take " +
                           Amount(Claimed.DecodedBytes) + " of memory to decode from a file of " +
                           Amount(Claimed.FileBytes) +
                           ": far more than any photograph, so it is refused as a file made to exhaust memory. "
                           "If you trust the file, allow it with \"Large JPEG\" (kelvane-batch --large-jpeg).");
}
