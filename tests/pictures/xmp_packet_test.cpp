// XMP packets: the properties of the written picture made true in either
// form, the place removed, the extension's GUID read, and damaged packets
// refused; every byte that is not changed stays as it was, and the padding
// takes up the change of length.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "pictures/xmp/xmp_packet.h"
#include "tests/support/photo_markers.h"

namespace {

// A packet's properties as attributes and elements of its rdf:Description.
struct TProperties {
    std::string Attributes, Elements;
};

// What Change makes of the packet of From (its padding Padding spaces), for
// what the packet of To must be: the same length, the padding changed by the
// difference, every other byte as it was.
void ExpectChange(const std::function<std::optional<std::string>(std::string_view)>& Change, const TProperties& From,
                  const TProperties& To, size_t Padding = 100)
{
    const std::string Packet = XmpPacket(From.Attributes, From.Elements, Padding);
    const size_t Bare = XmpPacket(From.Attributes, From.Elements, 0).size();
    const size_t WantBare = XmpPacket(To.Attributes, To.Elements, 0).size();
    ASSERT_LE(WantBare, Bare + Padding);
    const std::optional<std::string> Got = Change(Packet);
    ASSERT_TRUE(Got);
    EXPECT_EQ(*Got, XmpPacket(To.Attributes, To.Elements, Bare + Padding - WantBare));
}

std::optional<std::string> ForOutput(std::string_view Packet)
{
    return XmpForOutput(Packet, 100, 50, 1);
}

// For a written picture of 100 x 50 pixels that stands as it is stored:
// properties in either form, and those that must not change (the same name
// in another namespace, a comment, CDATA, a property nested in another).
TEST(XmpPacket, TheWrittenPictureIsMadeTrueInEitherForm)
{
    struct TCase {
        const char* Name;
        TProperties From, To;
    };
    const TCase Cases[] = {
        {"attributes",
         {"\n    tiff:Orientation=\"6\" tiff:ImageWidth=\"4000\" tiff:ImageLength='3000'"
          "\n    exif:PixelXDimension=\"4000\" exif:PixelYDimension = \"3000\" dc:format=\"image/jpeg\"",
          ""},
         {"\n    tiff:Orientation=\"1\" tiff:ImageWidth=\"100\" tiff:ImageLength='50'"
          "\n    exif:PixelXDimension=\"100\" exif:PixelYDimension = \"50\" dc:format=\"image/jpeg\"",
          ""}},
        {"elements",
         {"",
          "\n   <tiff:Orientation>6</tiff:Orientation>\n   <tiff:ImageWidth>4000</tiff:ImageWidth>"
          "\n   <tiff:ImageLength>3000</tiff:ImageLength>\n   <exif:PixelXDimension>4000</exif:PixelXDimension>"
          "\n   <exif:PixelYDimension >3000</exif:PixelYDimension >"},
         {"",
          "\n   <tiff:Orientation>1</tiff:Orientation>\n   <tiff:ImageWidth>100</tiff:ImageWidth>"
          "\n   <tiff:ImageLength>50</tiff:ImageLength>\n   <exif:PixelXDimension>100</exif:PixelXDimension>"
          "\n   <exif:PixelYDimension >50</exif:PixelYDimension >"}},
        {"elements that are not plain text are removed",
         {"",
          "\n   <tiff:Orientation rdf:resource=\"six\"/>"
          "\n   <exif:PixelXDimension><rdf:Seq><rdf:li>4000</rdf:li></rdf:Seq></exif:PixelXDimension>"
          "\n   <tiff:ImageWidth rdf:datatype=\"int\">4000</tiff:ImageWidth>"
          "\n   <dc:title>kept</dc:title>"},
         {"", "\n   <dc:title>kept</dc:title>"}},
        {"another prefix for the namespace",
         {"", "\n   <t:Orientation xmlns:t=\"http://ns.adobe.com/tiff/1.0/\">8</t:Orientation>"},
         {"", "\n   <t:Orientation xmlns:t=\"http://ns.adobe.com/tiff/1.0/\">1</t:Orientation>"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        ExpectChange(ForOutput, C.From, C.To);
    }
    const TProperties Unchanged = {
        "",
        "\n   <tiff:Orientation xmlns:tiff=\"urn:another\">6</tiff:Orientation>"
        "\n   <!-- <tiff:Orientation>6</tiff:Orientation> tiff:ImageWidth=\"4000\" -->"
        "\n   <dc:description><![CDATA[<tiff:Orientation>6</tiff:Orientation>]]></dc:description>"
        "\n   <dc:subject><rdf:Bag><rdf:li rdf:parseType=\"Resource\"><tiff:Orientation>6</tiff:Orientation>"
        "</rdf:li></rdf:Bag></dc:subject>"};
    ExpectChange(ForOutput, Unchanged, Unchanged);
}

// Padding takes up what it can, the white space before the closing wrapper;
// a packet without it grows.
TEST(XmpPacket, PaddingTakesUpTheChangeOfLength)
{
    const auto Unpadded = [](const std::string& Attributes) {
        std::string Packet = XmpPacket(Attributes, "", 0);
        return Packet.erase(Packet.find("\n<?xpacket end"), 1);
    };
    EXPECT_EQ(XmpForOutput(Unpadded(" tiff:ImageWidth=\"1\""), 100, 50, 1), Unpadded(" tiff:ImageWidth=\"100\""));
    ExpectChange(ForOutput, {" tiff:ImageWidth=\"1\"", ""}, {" tiff:ImageWidth=\"100\"", ""}, 2);
    // Without the wrapper the text only changes where the property is.
    EXPECT_EQ(XmpForOutput("<a xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\"/>", 1, 1, 1),
              "<a xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\"/>");
}

// Every place field goes, wherever it is, with the white space before it;
// the rest stays.
TEST(XmpPacket, LocationFieldsAreRemoved)
{
    const TProperties From = {
        "\n    exif:GPSLatitude=\"48,51.3N\"\n    exif:ExposureTime=\"1/125\"\n    photoshop:City=\"Paris\""
        "\n    photoshop:State=\"IDF\" photoshop:Country=\"France\" photoshop:Credit=\"me\"",
        "\n   <exif:GPSLongitude>2,17.6E</exif:GPSLongitude>"
        "\n   <exif:GPSAltitude>35/1</exif:GPSAltitude>"
        "\n   <Iptc4xmpCore:Location>Louvre</Iptc4xmpCore:Location>"
        "\n   <Iptc4xmpCore:CountryCode>FR</Iptc4xmpCore:CountryCode>"
        "\n   <Iptc4xmpExt:LocationShown><rdf:Bag><rdf:li rdf:parseType=\"Resource\">"
        "<Iptc4xmpExt:City>Paris</Iptc4xmpExt:City></rdf:li></rdf:Bag></Iptc4xmpExt:LocationShown>"
        "\n   <Iptc4xmpExt:LocationCreated rdf:parseType=\"Resource\"/>"
        "\n   <dc:subject><rdf:Bag><rdf:li rdf:parseType=\"Resource\" exif:GPSLatitude=\"1\">"
        "<exif:GPSLatitude>1</exif:GPSLatitude><dc:title>x</dc:title></rdf:li></rdf:Bag></dc:subject>"
        "\n   <g:GPSDestLatitude xmlns:g=\"http://ns.adobe.com/exif/1.0/\">1</g:GPSDestLatitude>"
        "\n   <dc:title>Louvre at dawn</dc:title>"};
    const TProperties To = {
        "\n    exif:ExposureTime=\"1/125\" photoshop:Credit=\"me\"",
        "\n   <dc:subject><rdf:Bag><rdf:li rdf:parseType=\"Resource\">"
        "<dc:title>x</dc:title></rdf:li></rdf:Bag></dc:subject>"
        "\n   <dc:title>Louvre at dawn</dc:title>"};
    ExpectChange(XmpWithoutLocation, From, To, 0);
    ExpectChange(XmpWithoutLocation, To, To);
}

TEST(XmpPacket, TheExtensionGuidIsReadInEitherForm)
{
    const std::string Guid = "0123456789ABCDEF0123456789ABCDEF";
    EXPECT_EQ(XmpExtensionGuid(XmpPacket(" xmpNote:HasExtendedXMP=\"" + Guid + "\"", "")), Guid);
    EXPECT_EQ(XmpExtensionGuid(XmpPacket("", "<xmpNote:HasExtendedXMP>" + Guid + "</xmpNote:HasExtendedXMP>")), Guid);
    EXPECT_EQ(XmpExtensionGuid(XmpPacket("", "")), "");
    EXPECT_EQ(XmpExtensionGuid("<x"), std::nullopt);
}

// The orientation is read in either form; a value that is not one is none.
TEST(XmpPacket, TheOrientationIsReadInEitherForm)
{
    EXPECT_EQ(XmpOrientation(XmpPacket(" tiff:Orientation=\"6\"", "")), 6);
    EXPECT_EQ(XmpOrientation(XmpPacket("", "<tiff:Orientation>8</tiff:Orientation>")), 8);
    for (const char* Value : {"0", "9", "06", " 6", "six", ""})
        EXPECT_EQ(XmpOrientation(XmpPacket(std::string(" tiff:Orientation=\"") + Value + "\"", "")), std::nullopt)
            << Value;
    // Another namespace's Orientation is not the picture's.
    EXPECT_EQ(XmpOrientation(XmpPacket(" dc:Orientation=\"6\"", "")), std::nullopt);
}

// A picture read upright says so, in either form; the rest stays.
TEST(XmpPacket, UprightSetsTheOrientationToOne)
{
    EXPECT_EQ(XmpUpright(XmpPacket(" tiff:Orientation=\"6\" tiff:ImageWidth=\"64\"", "")),
              XmpPacket(" tiff:Orientation=\"1\" tiff:ImageWidth=\"64\"", ""));
    EXPECT_EQ(XmpOrientation(*XmpUpright(XmpPacket("", "<tiff:Orientation>8</tiff:Orientation>"))), 1);
    EXPECT_EQ(XmpUpright(XmpPacket(" dc:format=\"image/heic\"", "")), XmpPacket(" dc:format=\"image/heic\"", ""));
}

// Each damaged packet gives nothing from any of the functions.
TEST(XmpPacket, DamagedPacketsAreRefused)
{
    const auto Nested = [](int Levels) {
        std::string S;
        for (int I = 0; I < Levels; ++I)
            S += "<a>";
        for (int I = 0; I < Levels; ++I)
            S += "</a>";
        return S;
    };
    std::string ManyNamespaces = "<a";
    for (int I = 0; I < 201; ++I)
        ManyNamespaces += " xmlns:n" + std::to_string(I) + "=\"urn:n\"";
    ManyNamespaces += "/>";
    const std::string Cases[] = {
        "",
        "just text",
        XmpPacket("", "<dc:title>unclosed"),
        XmpPacket("", "<dc:title>crossed</dc:subject>"),
        XmpPacket(" dc:title=\"no end", ""),
        XmpPacket(" dc:title=noquotes", ""),
        XmpPacket(" dc:title=\"a\"dc:format=\"b\"", ""),
        XmpPacket("", "<!-- unended"),
        XmpPacket("", "<![CDATA[ unended"),
        "<!DOCTYPE a [<!ENTITY b \"c\">]><a/>",
        "<a/><b/>",
        "</a>",
        XmpPacket("", "<dc:title>\xC3(</dc:title>"),      // a broken sequence
        XmpPacket("", "<dc:title>\xC0\xAF</dc:title>"),  // an overlong '/'
        XmpPacket("", "<dc:title>\xED\xA0\x80</dc:title>"),  // a surrogate
        Nested(101),
        ManyNamespaces,
    };
    for (const std::string& Packet : Cases) {
        SCOPED_TRACE(Packet.substr(0, 200));
        EXPECT_EQ(XmpForOutput(Packet, 1, 1, 1), std::nullopt);
        EXPECT_EQ(XmpWithoutLocation(Packet), std::nullopt);
        EXPECT_EQ(XmpExtensionGuid(Packet), std::nullopt);
        EXPECT_EQ(XmpOrientation(Packet), std::nullopt);
        EXPECT_EQ(XmpUpright(Packet), std::nullopt);
    }
    // A hundred levels are read.
    EXPECT_EQ(XmpWithoutLocation(Nested(100)), Nested(100));
}

}  // namespace
