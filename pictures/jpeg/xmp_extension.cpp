/*
 * Rebuilds one XMP extension from its marker pieces by taking those of one GUID, sorting them by
 * offset and appending each only where it starts exactly at the end of the text joined so far.
 */
#include "pictures/jpeg/xmp_extension.h"

#include <algorithm>

std::optional<std::string> JoinXmpExtension(const std::vector<TXmpExtensionPiece>& Pieces, std::string_view Guid,
                                            size_t Limit)
{
    std::vector<const TXmpExtensionPiece*> Own;
    for (const TXmpExtensionPiece& P : Pieces)
        if (P.Guid == Guid)
            Own.push_back(&P);
    if (Own.empty())
        return std::nullopt;
    const uint32_t Whole = Own.front()->Whole;
    if (Whole == 0 || Whole > Limit)
        return std::nullopt;
    std::sort(Own.begin(), Own.end(), [](auto* A, auto* B) { return A->Offset < B->Offset; });
    std::string Joined;
    Joined.reserve(Whole);
    for (const TXmpExtensionPiece* P : Own) {
        // Once the pieces are sorted, any gap or overlap shows as an offset unequal to Joined's
        // size: a 100-byte piece at 0 followed by one at 90 is refused at 90.
        if (P->Whole != Whole || P->Offset != Joined.size() || P->Bytes.size() > Whole - Joined.size())
            return std::nullopt;
        Joined += P->Bytes;
    }
    if (Joined.size() != Whole)
        return std::nullopt;
    return Joined;
}
