#include <initializer_list>
#include <vector>

#include "pictures/xmp/xmp_document.h"
#include "pictures/xmp/xmp_packet.h"

namespace {

using Xmp::TDocument;
using Xmp::TName;

// Calls Visit(Name, Value range, edit to remove) for every property of the
// packet's top rdf:Description elements: their attributes, and their child
// elements, whose value range is their content (empty when the element has
// children of its own, with HasValue false).
template <typename TVisit>
void ForEachProperty(const TDocument& D, TVisit Visit)
{
    const auto& Elements = D.Elements();
    for (int I = 0; I < int(Elements.size()); ++I) {
        const Xmp::TElement& E = Elements[size_t(I)];
        if (D.IsTopDescription(I)) {
            for (const Xmp::TAttribute& A : E.Attributes)
                Visit(D.Resolve(I, A.Name), true, A.ValueBegin, A.ValueEnd, D.Remove(A));
        } else if (E.Parent >= 0 && D.IsTopDescription(E.Parent)) {
            const bool Plain = !E.HasChildren && !E.SelfClosing && E.Attributes.empty();
            Visit(D.Resolve(I, E.Name), Plain, E.ContentBegin, E.ContentEnd, D.Remove(E));
        }
    }
}

// A property and the value it is given.
struct TValue {
    std::string_view Ns, Local;
    std::string Value;
};

// Packet with each property of Values set to its value where it is plain
// text, and removed where it holds anything else; nothing is added.
std::optional<std::string> WithValues(std::string_view Packet, std::initializer_list<TValue> Values)
{
    const std::optional<TDocument> D = TDocument::Read(Packet);
    if (!D)
        return std::nullopt;
    std::vector<Xmp::TEdit> Edits;
    ForEachProperty(*D, [&](TName Name, bool Plain, size_t Begin, size_t End, const Xmp::TEdit& Removal) {
        for (const TValue& V : Values)
            if (Name.Ns == V.Ns && Name.Local == V.Local) {
                if (Plain)
                    Edits.push_back({Begin, End, V.Value});
                else
                    Edits.push_back(Removal);
            }
    });
    return D->Apply(std::move(Edits));
}

}  // namespace

std::optional<std::string> XmpExtensionGuid(std::string_view Packet)
{
    const std::optional<TDocument> D = TDocument::Read(Packet);
    if (!D)
        return std::nullopt;
    std::string Guid;
    ForEachProperty(*D, [&](TName Name, bool Plain, size_t Begin, size_t End, const Xmp::TEdit&) {
        if (Plain && Guid.empty() && Name.Ns == Xmp::NoteNs && Name.Local == "HasExtendedXMP")
            Guid = std::string(Packet.substr(Begin, End - Begin));
    });
    return Guid;
}

std::optional<int> XmpOrientation(std::string_view Packet)
{
    const std::optional<TDocument> D = TDocument::Read(Packet);
    if (!D)
        return std::nullopt;
    std::optional<int> Orientation;
    ForEachProperty(*D, [&](TName Name, bool Plain, size_t Begin, size_t End, const Xmp::TEdit&) {
        const std::string_view Value = Packet.substr(Begin, End - Begin);
        if (Plain && !Orientation && Name.Ns == Xmp::TiffNs && Name.Local == "Orientation" && Value.size() == 1 &&
            Value[0] >= '1' && Value[0] <= '8')
            Orientation = Value[0] - '0';
    });
    return Orientation;
}

std::optional<std::string> XmpForOutput(std::string_view Packet, int Width, int Height, int Orientation)
{
    return WithValues(Packet, {
                                  {Xmp::TiffNs, "Orientation", std::to_string(Orientation)},
                                  {Xmp::TiffNs, "ImageWidth", std::to_string(Width)},
                                  {Xmp::TiffNs, "ImageLength", std::to_string(Height)},
                                  {Xmp::ExifNs, "PixelXDimension", std::to_string(Width)},
                                  {Xmp::ExifNs, "PixelYDimension", std::to_string(Height)},
                              });
}

std::optional<std::string> XmpUpright(std::string_view Packet)
{
    return WithValues(Packet, {{Xmp::TiffNs, "Orientation", "1"}});
}
