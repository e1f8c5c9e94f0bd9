/*
 * Removes location properties from an XMP packet. It reads the packet into a document and walks
 * every element. Each element's name and each of its attributes' names are resolved through the
 * document at that element and tested against the location set, and each match adds a removal
 * edit. An unreadable packet gives nothing.
 */
#include <algorithm>
#include <array>

#include "pictures/xmp/xmp_document.h"
#include "pictures/xmp/xmp_packet.h"

namespace {

// Whether a property of this name tells where the picture was taken or what
// place it shows.
bool IsLocation(Xmp::TName Name)
{
    struct TField {
        std::string_view Ns, Local;
    };
    static constexpr std::array<TField, 7> Fields = {{
        {Xmp::PhotoshopNs, "City"},
        {Xmp::PhotoshopNs, "State"},
        {Xmp::PhotoshopNs, "Country"},
        {Xmp::IptcCoreNs, "Location"},
        {Xmp::IptcCoreNs, "CountryCode"},
        {Xmp::IptcExtNs, "LocationCreated"},
        {Xmp::IptcExtNs, "LocationShown"},
    }};
    // Any exif property whose local name starts with GPS counts, so the whole GPS block goes
    // without listing its members.
    if (Name.Ns == Xmp::ExifNs && Name.Local.starts_with("GPS"))
        return true;
    // Namespace and local name must both match; the same local name under another namespace is
    // kept.
    return std::any_of(Fields.begin(), Fields.end(),
                       [&](const TField& F) { return F.Ns == Name.Ns && F.Local == Name.Local; });
}

}  // namespace

std::optional<std::string> XmpWithoutLocation(std::string_view Packet)
{
    const std::optional<Xmp::TDocument> D = Xmp::TDocument::Read(Packet);
    if (!D)
        return std::nullopt;
    std::vector<Xmp::TEdit> Edits;
    const auto& Elements = D->Elements();
    for (int I = 0; I < int(Elements.size()); ++I) {
        const Xmp::TElement& E = Elements[size_t(I)];
        if (IsLocation(D->Resolve(I, E.Name)))
            Edits.push_back(D->Remove(E));
        for (const Xmp::TAttribute& A : E.Attributes)
            if (IsLocation(D->Resolve(I, A.Name)))
                Edits.push_back(D->Remove(A));
    }
    // Edits are gathered over the whole walk and handed to Apply together, so each range refers to
    // the packet as read.
    return D->Apply(std::move(Edits));
}
