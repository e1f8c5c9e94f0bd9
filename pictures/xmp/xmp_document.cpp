/*
 * Parses an XMP packet into a flat list of elements in start-tag order, each holding its parent's
 * index and the offsets of its tags, content and attributes, so that changes can be made by byte
 * range. Read first requires valid UTF-8; Parse then walks the text once with a stack of open
 * element indexes, skipping character data, comments, CDATA and processing instructions. Resolve
 * and IsTopDescription use the namespace declarations kept on each element. Remove builds edits
 * from the recorded offsets, and Apply splices them into the original text and evens out the
 * length against the xpacket padding.
 */
#include "pictures/xmp/xmp_document.h"

#include <algorithm>

namespace Xmp {

namespace {

bool IsSpace(char C)
{
    return C == ' ' || C == '\t' || C == '\r' || C == '\n';
}

// Whether Text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view Text)
{
    for (size_t P = 0; P < Text.size();) {
        const auto B = uint8_t(Text[P]);
        size_t More;
        uint32_t Code;
        if (B < 0x80) {
            ++P;
            continue;
        } else if ((B & 0xE0) == 0xC0) {
            More = 1, Code = B & 0x1F;
        } else if ((B & 0xF0) == 0xE0) {
            More = 2, Code = B & 0x0F;
        } else if ((B & 0xF8) == 0xF0) {
            More = 3, Code = B & 0x07;
        } else {
            return false;
        }
        // Refuses a lead byte without all its continuation bytes: with E2 82 at the end, size - P
        // is 2, which is not more than More = 2.
        if (Text.size() - P <= More)
            return false;
        for (size_t K = 1; K <= More; ++K) {
            const auto C = uint8_t(Text[P + K]);
            if ((C & 0xC0) != 0x80)
                return false;
            Code = Code << 6 | (C & 0x3F);
        }
        constexpr uint32_t Least[] = {0, 0x80, 0x800, 0x10000};
        // The minima refuse overlong forms: C0 80 decodes to 0, which is under 0x80, while C3 A9
        // decodes to 0xE9 and passes.
        if (Code < Least[More] || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
            return false;
        P += More + 1;
    }
    return true;
}

// The end of a name starting at P: up to white space or one of "/>=".
size_t NameEnd(std::string_view Text, size_t P)
{
    while (P < Text.size() && !IsSpace(Text[P]) && Text[P] != '/' && Text[P] != '>' && Text[P] != '=' &&
           Text[P] != '<')
        ++P;
    return P;
}

size_t SkipSpace(std::string_view Text, size_t P)
{
    while (P < Text.size() && IsSpace(Text[P]))
        ++P;
    return P;
}

}  // namespace

std::optional<TDocument> TDocument::Read(std::string_view Packet)
{
    if (!IsUtf8(Packet))
        return std::nullopt;
    TDocument Document(Packet);
    if (!Document.Parse())
        return std::nullopt;
    return Document;
}

bool TDocument::Parse()
{
    const std::string_view T = FText;
    std::vector<int> Open;
    int Namespaces = 0;
    size_t P = 0;
    while (P < T.size()) {
        if (T[P] != '<') {
            // Character data is skipped up to the next '<', or to the end of the text.
            P = std::min(T.find('<', P), T.size());
            continue;
        }
        const std::string_view Rest = T.substr(P);
        size_t Close = std::string_view::npos;
        if (Rest.starts_with("<?")) {
            Close = T.find("?>", P + 2);
            if (Close == std::string_view::npos)
                return false;
            P = Close + 2;
        } else if (Rest.starts_with("<!--")) {
            Close = T.find("-->", P + 4);
            if (Close == std::string_view::npos)
                return false;
            P = Close + 3;
        } else if (Rest.starts_with("<![CDATA[")) {
            // CDATA is taken only inside an element; before or after the root it ends the read.
            if (Open.empty())
                return false;
            Close = T.find("]]>", P + 9);
            if (Close == std::string_view::npos)
                return false;
            P = Close + 3;
        } else if (Rest.starts_with("<!")) {
            return false;
        } else if (Rest.starts_with("</")) {
            const size_t NameBegin = P + 2;
            const size_t NameStop = NameEnd(T, NameBegin);
            const size_t Gt = SkipSpace(T, NameStop);
            // The close tag must match the innermost open element's name exactly, prefix included;
            // that element's content ends at the '<' of this close tag.
            if (Open.empty() || Gt >= T.size() || T[Gt] != '>')
                return false;
            TElement& E = FElements[size_t(Open.back())];
            if (E.Name != T.substr(NameBegin, NameStop - NameBegin))
                return false;
            E.ContentEnd = P;
            E.End = Gt + 1;
            Open.pop_back();
            P = Gt + 1;
        } else {
            const size_t NameBegin = P + 1;
            size_t Q = NameEnd(T, NameBegin);
            if (Q == NameBegin)
                return false;
            TElement E;
            E.Name = T.substr(NameBegin, Q - NameBegin);
            E.Parent = Open.empty() ? -1 : Open.back();
            E.Begin = P;
            // A start tag can be a root only while no element is open, so the scan for an earlier
            // root runs only for those tags.
            if (Open.empty() && std::any_of(FElements.begin(), FElements.end(), [](const TElement& X) { return X.Parent < 0; }))
                return false;  // a second root
            for (;;) {
                const size_t AttrBegin = Q;
                Q = SkipSpace(T, Q);
                if (Q >= T.size())
                    return false;
                if (T[Q] == '>' || T.substr(Q).starts_with("/>"))
                    break;
                // AttrBegin is where the previous token ended, so an unmoved Q means the attribute
                // follows it with no white space in between.
                if (Q == AttrBegin)
                    return false;  // no white space before an attribute
                const size_t AttrNameEnd = NameEnd(T, Q);
                if (AttrNameEnd == Q)
                    return false;
                size_t Eq = SkipSpace(T, AttrNameEnd);
                if (Eq >= T.size() || T[Eq] != '=')
                    return false;
                const size_t Quote = SkipSpace(T, Eq + 1);
                if (Quote >= T.size() || (T[Quote] != '"' && T[Quote] != '\''))
                    return false;
                // The value runs to the next quote of the same kind, so "a'b" is one value; a '<'
                // inside a value is refused.
                const size_t ValueEnd = T.find(T[Quote], Quote + 1);
                if (ValueEnd == std::string_view::npos || T.substr(Quote + 1, ValueEnd - Quote - 1).find('<') != std::string_view::npos)
                    return false;
                const std::string_view AttrName = T.substr(Q, AttrNameEnd - Q);
                const std::string_view Value = T.substr(Quote + 1, ValueEnd - Quote - 1);
                if (AttrName == "xmlns" || AttrName.starts_with("xmlns:")) {
                    if (++Namespaces > MaxNamespaces)
                        return false;
                    // Cutting at most six bytes gives "" for xmlns, the default namespace, and
                    // "dc" for xmlns:dc.
                    E.Namespaces.emplace_back(AttrName.substr(std::min(AttrName.size(), size_t(6))), Value);
                } else {
                    E.Attributes.push_back({AttrName, AttrBegin, Quote + 1, ValueEnd});
                }
                Q = ValueEnd + 1;
            }
            if (E.Parent >= 0)
                FElements[size_t(E.Parent)].HasChildren = true;
            // Here T[Q] is either '>' or the '/' of "/>". A self-closing element gets an empty
            // content range at the '/' and ends two bytes later. An open element's content starts
            // after the '>' and gets its end only when its close tag is read.
            const bool Empty = T[Q] == '/';
            E.SelfClosing = Empty;
            E.ContentBegin = E.ContentEnd = Q;
            E.End = Q + (Empty ? 2 : 1);
            if (!Empty)
                E.ContentBegin = E.End;
            FElements.push_back(std::move(E));
            if (!Empty) {
                // Only open elements count toward the depth, so the element that would be the
                // 101st open level fails the read.
                if (Open.size() >= size_t(MaxDepth))
                    return false;
                Open.push_back(int(FElements.size() - 1));
            }
            P = FElements.back().End;
        }
    }
    // Text with no element, or with one left unclosed, gives no document.
    return Open.empty() && !FElements.empty();
}

TName TDocument::Resolve(int Index, std::string_view Name) const
{
    const size_t Colon = Name.find(':');
    const std::string_view Prefix = Colon == std::string_view::npos ? std::string_view() : Name.substr(0, Colon);
    const std::string_view Local = Colon == std::string_view::npos ? Name : Name.substr(Colon + 1);
    // Declarations are searched from the element outwards, so the nearest declaration of a prefix
    // wins; an unprefixed name looks up the default declaration, stored under "".
    for (int K = Index; K >= 0; K = FElements[size_t(K)].Parent)
        for (const auto& [Declared, Ns] : FElements[size_t(K)].Namespaces)
            if (Declared == Prefix)
                return {Ns, Local};
    return {{}, Local};
}

bool TDocument::IsTopDescription(int Index) const
{
    const TElement& E = FElements[size_t(Index)];
    if (E.Parent < 0)
        return false;
    const TName Name = Resolve(Index, E.Name);
    const TName Parent = Resolve(E.Parent, FElements[size_t(E.Parent)].Name);
    return Name.Ns == RdfNs && Name.Local == "Description" && Parent.Ns == RdfNs && Parent.Local == "RDF";
}

TEdit TDocument::Remove(const TElement& E) const
{
    size_t Begin = E.Begin;
    // Taking the white space before the element takes its indentation and line break too, so no
    // blank line stays behind.
    while (Begin > 0 && IsSpace(FText[Begin - 1]))
        --Begin;
    return {Begin, E.End, {}};
}

TEdit TDocument::Remove(const TAttribute& A) const
{
    return {A.Begin, A.ValueEnd + 1, {}};
}

std::string TDocument::Apply(std::vector<TEdit> Edits) const
{
    // Of edits with equal starts the longer comes first, so any nested or same-start edit begins
    // before Done and is skipped below.
    std::sort(Edits.begin(), Edits.end(),
              [](const TEdit& A, const TEdit& B) { return A.Begin != B.Begin ? A.Begin < B.Begin : A.End > B.End; });
    std::string Out;
    Out.reserve(FText.size());
    size_t Done = 0;
    for (const TEdit& E : Edits) {
        if (E.Begin < Done)
            continue;
        Out.append(FText.substr(Done, E.Begin - Done));
        Out.append(E.Text);
        Done = E.End;
    }
    Out.append(FText.substr(Done));

    // The padding before the closing wrapper takes up the change of length.
    const size_t Trailer = Out.rfind("<?xpacket end=");
    if (Trailer == std::string::npos || Out.find("?>", Trailer) == std::string::npos)
        return Out;
    size_t Padding = Trailer;
    while (Padding > 0 && IsSpace(Out[Padding - 1]))
        --Padding;
    if (Out.size() > FText.size()) {
        // Example: edits that add 12 bytes before 2000 spaces of padding remove 12 of those
        // spaces; with only 5 spaces all 5 go and the packet stays 7 bytes longer. A shorter
        // result gets spaces back only where some padding exists.
        const size_t Cut = std::min(Out.size() - FText.size(), Trailer - Padding);
        Out.erase(Trailer - Cut, Cut);
    } else if (Out.size() < FText.size() && Trailer > Padding) {
        Out.insert(Trailer, FText.size() - Out.size(), ' ');
    }
    return Out;
}

}  // namespace Xmp
