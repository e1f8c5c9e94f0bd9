/*
 * Builds metadata payloads and places marker segments into JPEG headers for tests. XmpPacket fills
 * a fixed XMP wrapper with the caller's text, and IptcResources lays out Photoshop image resources
 * holding an IPTC record. JpegSegments lists the header's segments up to the first scan, and
 * WithSegment uses that list to find where a new segment goes.
 */
#include "tests/support/photo_markers.h"

std::string XmpPacket(std::string_view Attributes, std::string_view Elements, size_t Padding)
{
    std::string P = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                    " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                    "  <rdf:Description rdf:about=\"\"\n"
                    "    xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\"\n"
                    "    xmlns:exif=\"http://ns.adobe.com/exif/1.0/\"\n"
                    "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                    "    xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\"\n"
                    "    xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\"\n"
                    "    xmlns:Iptc4xmpCore=\"http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/\"\n"
                    "    xmlns:Iptc4xmpExt=\"http://iptc.org/std/Iptc4xmpExt/2008-02-29/\"";
    // Attributes go straight into the open rdf:Description tag after the last declaration, so they
    // must begin with their own white space.
    P += Attributes;
    P += ">";
    P += Elements;
    P += "\n  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n";
    // The padding sits between the metadata and the closing wrapper; a Padding of 0 puts them back
    // to back.
    P.append(Padding, ' ');
    P += "<?xpacket end=\"w\"?>";
    return P;
}

namespace {

void Put16(std::vector<uint8_t>& B, size_t N)
{
    B.push_back(uint8_t(N >> 8));
    B.push_back(uint8_t(N));
}

void PutResource(std::vector<uint8_t>& B, int Id, const std::vector<uint8_t>& Data)
{
    // Each resource is the signature, a 16-bit id, a zero-length name padded to two bytes, a
    // 32-bit big-endian size, the data, and a pad byte when the size is odd so the next resource
    // starts on an even offset.
    B.insert(B.end(), {'8', 'B', 'I', 'M'});
    Put16(B, size_t(Id));
    B.insert(B.end(), {0, 0});  // an empty name, padded
    Put16(B, Data.size() >> 16);
    Put16(B, Data.size() & 0xFFFF);
    B.insert(B.end(), Data.begin(), Data.end());
    if (Data.size() % 2)
        B.push_back(0);
}

}  // namespace

std::vector<uint8_t> IptcResources(const std::vector<std::pair<int, std::string>>& Datasets)
{
    std::vector<uint8_t> Resources;
    // 300 pixels per inch across and down.
    PutResource(Resources, 0x03ED, {0x01, 0x2C, 0, 0, 0, 1, 0, 1, 0x01, 0x2C, 0, 0, 0, 1, 0, 1});
    std::vector<uint8_t> Iptc = {0x1C, 2, 0, 0, 2, 0, 4};  // the record's version, 4
    for (const auto& [Number, Value] : Datasets) {
        // Each dataset is the tag marker 0x1C, record 2, its number cut to one byte, a 16-bit size
        // and the value, so values must fit in 65535 bytes.
        Iptc.insert(Iptc.end(), {0x1C, 2, uint8_t(Number)});
        Put16(Iptc, Value.size());
        Iptc.insert(Iptc.end(), Value.begin(), Value.end());
    }
    PutResource(Resources, 0x0404, Iptc);
    return Resources;
}

std::vector<TJpegSegment> JpegSegments(const std::vector<uint8_t>& Jpeg)
{
    std::vector<TJpegSegment> List;
    // Stops at SOS, at a byte other than FF, or when fewer than four bytes remain.
    for (size_t P = 2; P + 4 <= Jpeg.size() && Jpeg[P] == 0xFF && Jpeg[P + 1] != 0xDA;) {
        const size_t Length = size_t(Jpeg[P + 2]) << 8 | Jpeg[P + 3];
        List.push_back({Jpeg[P + 1], P, Length + 2});
        P += Length + 2;
    }
    return List;
}

std::vector<uint8_t> WithSegment(std::vector<uint8_t> Jpeg, size_t After, uint8_t Code, std::string_view Payload)
{
    const std::vector<TJpegSegment> List = JpegSegments(Jpeg);
    // With After 0 the segment goes right after SOI, otherwise at the end of the After-th listed
    // segment; List.at throws std::out_of_range when After exceeds the segment count.
    const size_t At = After == 0 ? 2 : List.at(After - 1).Start + List.at(After - 1).Length;
    // The length field counts itself but not the marker, hence the payload size plus 2; a 10-byte
    // payload gives 00 0C.
    std::vector<uint8_t> S = {0xFF, Code, uint8_t((Payload.size() + 2) >> 8), uint8_t(Payload.size() + 2)};
    S.insert(S.end(), Payload.begin(), Payload.end());
    Jpeg.insert(Jpeg.begin() + long(At), S.begin(), S.end());
    return Jpeg;
}
