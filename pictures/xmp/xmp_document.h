// An XMP packet read as XML text, far enough to change a few properties in
// place: its elements and attributes with where each lies in the text, and
// the namespaces their prefixes stand for. Every byte the changes do not
// touch stays as it was, so that the rest of the packet reaches a result
// unchanged.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Xmp {

constexpr std::string_view RdfNs = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr std::string_view TiffNs = "http://ns.adobe.com/tiff/1.0/";
constexpr std::string_view ExifNs = "http://ns.adobe.com/exif/1.0/";
constexpr std::string_view NoteNs = "http://ns.adobe.com/xmp/note/";
constexpr std::string_view PhotoshopNs = "http://ns.adobe.com/photoshop/1.0/";
constexpr std::string_view IptcCoreNs = "http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/";
constexpr std::string_view IptcExtNs = "http://iptc.org/std/Iptc4xmpExt/2008-02-29/";

// A name's namespace and the part after its prefix.
struct TName {
    std::string_view Ns;
    std::string_view Local;
};

struct TAttribute {
    std::string_view Name;  // as written, prefix included
    size_t Begin;           // the white space before the name
    size_t ValueBegin, ValueEnd;  // inside the quotes
};

struct TElement {
    std::string_view Name;
    int Parent;  // index in Elements(), -1 for none
    size_t Begin;  // its '<'
    size_t ContentBegin, ContentEnd;  // between its tags; empty for <a/>
    size_t End;  // past its last '>'
    bool SelfClosing = false;  // written <a/>
    bool HasChildren = false;
    std::vector<TAttribute> Attributes;  // namespace declarations left out
    // The prefixes it declares ("" for the default) and their namespaces.
    std::vector<std::pair<std::string_view, std::string_view>> Namespaces;
};

// One change: the text from Begin to End replaced by Text.
struct TEdit {
    size_t Begin, End;
    std::string Text;
};

class TDocument {
public:
    // Elements nested deeper, and namespace declarations beyond the count,
    // are refused: real packets have a handful of each, and the bounds keep
    // the cost of reading names in proportion to the packet.
    static constexpr int MaxDepth = 100;
    static constexpr int MaxNamespaces = 200;

    // Reads Packet, which must outlive the document. Empty for text that is
    // not well-formed XML of elements, attributes, text, comments, CDATA and
    // processing instructions (a document type is refused), for text that is
    // not UTF-8, and past the bounds above.
    static std::optional<TDocument> Read(std::string_view Packet);

    // Every element, in the order its start tag comes.
    const std::vector<TElement>& Elements() const { return FElements; }
    // The namespace and local part of Name (an element's or attribute's, as
    // written in element Index); an empty namespace for an undeclared prefix.
    TName Resolve(int Index, std::string_view Name) const;
    // Whether element Index is an rdf:Description right under rdf:RDF, whose
    // attributes and child elements are the packet's properties.
    bool IsTopDescription(int Index) const;

    // The edit that takes out element Index with the white space before it.
    TEdit Remove(const TElement& E) const;
    TEdit Remove(const TAttribute& A) const;
    // The packet with Edits applied. An edit inside an earlier one's range is
    // dropped (the element it falls in goes as a whole). When the packet
    // ends in a wrapper ("<?xpacket end=...?>") after white space, that
    // padding takes up the change of length as far as it can.
    std::string Apply(std::vector<TEdit> Edits) const;

private:
    explicit TDocument(std::string_view Packet) : FText(Packet) {}
    bool Parse();

    std::string_view FText;
    std::vector<TElement> FElements;
};

}  // namespace Xmp
