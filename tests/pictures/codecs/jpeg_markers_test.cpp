// JPEG metadata beside EXIF and the profile: the XMP packet and its
// extension, Photoshop resources, comments and the JFIF density, written in
// the order other writers give them and read back; an extension joined from
// its pieces only when they make it whole; and what a written picture takes
// over of them, damaged parts left out with a line for the user.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "pictures/errors.h"
#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/jpeg/jpeg_markers_for_output.h"
#include "pictures/jpeg/jpeg_metadata.h"
#include "pictures/jpeg/photoshop_resources.h"
#include "pictures/jpeg/xmp_extension.h"
#include "pictures/xmp/xmp_packet.h"
#include "tests/support/exif_blocks.h"
#include "tests/support/photo_markers.h"

namespace {

const std::string Guid = "9A0B1C2D3E4F50617283940A1B2C3D4E";

TBytes Bytes(std::string_view Text)
{
    return TBytes(Text.begin(), Text.end());
}

// An extension of Size bytes: a packet whose text differs from place to place.
std::string Extension(size_t Size)
{
    std::string E = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><!-- ";
    for (size_t I = 0; E.size() < Size - 16; ++I)
        E += char('a' + I * 7 % 26);
    return E + " --></x:xmpmeta>";
}

TPictureMetadata EveryPart()
{
    TPictureMetadata M;
    M.Exif = MakeExif({});
    M.Icc = FakeProfile(70000);
    M.Density = TJfifDensity{1, 300, 240};
    M.Xmp = XmpPacket(" xmpNote:HasExtendedXMP=\"" + Guid + "\" tiff:Orientation=\"6\"", "");
    M.ExtendedXmp = Extension(200000);
    M.ExtendedXmpGuid = Guid;
    const TBytes Iptc = IptcResources({{80, "A. Photographer"}, {25, "ladybird"}, {25, "leaf"}});
    // The resources run on from one marker into the next.
    M.Photoshop = {TBytes(Iptc.begin(), Iptc.begin() + 30), TBytes(Iptc.begin() + 30, Iptc.end())};
    M.Comments = {Bytes("first comment"), {}, Bytes("third\0comment")};
    return M;
}

void ExpectSame(const TPictureMetadata& A, const TPictureMetadata& B)
{
    EXPECT_TRUE(A.Exif == B.Exif);
    EXPECT_TRUE(A.Icc == B.Icc);
    EXPECT_EQ(A.Density, B.Density);
    EXPECT_EQ(A.Xmp, B.Xmp);
    EXPECT_TRUE(A.ExtendedXmp == B.ExtendedXmp);
    EXPECT_EQ(A.ExtendedXmpGuid, B.ExtendedXmpGuid);
    EXPECT_EQ(A.Photoshop, B.Photoshop);
    EXPECT_EQ(A.Comments, B.Comments);
    EXPECT_EQ(A.LeftOut, B.LeftOut);
}

TEST(JpegMarkers, EveryPartIsWrittenInOrderAndReadBack)
{
    const TPictureMetadata Written = EveryPart();
    const TBytes Jpeg = EncodeJpeg(Tiny(), 90, Written);
    ExpectSame(ReadJpegMetadata(Jpeg), Written);

    // JFIF, EXIF, XMP, four pieces of the extension, two of the profile, the
    // two Photoshop markers, the three comments.
    std::vector<std::string> Codes;
    size_t Piece = 0;
    for (const TJpegSegment& S : JpegSegments(Jpeg)) {
        if (S.Code == 0xDB)
            break;
        char Code[3];
        std::snprintf(Code, sizeof Code, "%02X", S.Code);
        Codes.push_back(Code);
        const std::string Payload(Jpeg.begin() + long(S.Start + 4), Jpeg.begin() + long(S.Start + S.Length));
        if (Payload.starts_with(XmpExtensionHeader)) {
            // Each piece names the GUID, the whole length and its offset.
            EXPECT_EQ(Payload.substr(35, 32), Guid);
            EXPECT_EQ(Payload.substr(67, 4), std::string("\0\x03\x0D\x40", 4));
            const size_t Offset = Piece * XmpExtensionPieceBytes;
            EXPECT_EQ(Payload.substr(71, 4), std::string({char(Offset >> 24), char(Offset >> 16), char(Offset >> 8),
                                                           char(Offset)}));
            ++Piece;
        }
    }
    EXPECT_EQ(Codes, (std::vector<std::string>{"E0", "E1", "E1", "E1", "E1", "E1", "E1", "E2", "E2", "ED", "ED", "FE",
                                               "FE", "FE"}));
    // The density is the JFIF marker's: units, then X and Y.
    EXPECT_EQ(TBytes(Jpeg.begin() + 13, Jpeg.begin() + 18), (TBytes{1, 0x01, 0x2C, 0x00, 0xF0}));
    // Without metadata the density is libjpeg's.
    EXPECT_EQ(ReadJpegMetadata(EncodeJpeg(Tiny(), 90)).Density, TJfifDensity{});
}

TEST(JpegMarkers, EachPartHasItsLimit)
{
    TPictureMetadata M;
    M.Density = TJfifDensity{};
    M.Comments = {TBytes(MaxCommentBytes, 'c')};
    M.Photoshop = {TBytes(MaxPhotoshopBytes, 0)};
    M.ExtendedXmp = Extension(MaxExtendedXmpBytes);
    M.ExtendedXmpGuid = Guid;
    M.Xmp = XmpPacket(" xmpNote:HasExtendedXMP=\"" + Guid + "\"", "", MaxXmpBytes - XmpPacket("", "", 0).size() - 100);
    ExpectSame(ReadJpegMetadata(EncodeJpeg(Tiny(), 75, M)), M);

    const auto Over = [](auto Change) {
        TPictureMetadata Bad;
        Change(Bad);
        return Bad;
    };
    const TPictureMetadata Cases[] = {
        Over([](TPictureMetadata& B) { B.Xmp.assign(MaxXmpBytes + 1, ' '); }),
        Over([](TPictureMetadata& B) { B.Comments = {{}, TBytes(MaxCommentBytes + 1, 'c')}; }),
        Over([](TPictureMetadata& B) { B.Photoshop = {TBytes(MaxPhotoshopBytes + 1, 0)}; }),
        Over([](TPictureMetadata& B) { B.ExtendedXmp.assign(MaxExtendedXmpBytes + 1, ' '), B.ExtendedXmpGuid = Guid; }),
        Over([](TPictureMetadata& B) { B.ExtendedXmp = "<a/>", B.ExtendedXmpGuid = "short"; }),
    };
    for (const TPictureMetadata& C : Cases)
        EXPECT_THROW(EncodeJpeg(Tiny(), 75, C), EJPEG);
}

// A JPEG file with the packet Xmp (none when empty) and an extension piece
// for each of Pieces after its JFIF marker.
TBytes WithExtension(const std::string& Xmp, const std::vector<TXmpExtensionPiece>& Pieces)
{
    TBytes Jpeg = EncodeJpeg(Tiny(), 75);
    size_t After = 1;
    if (!Xmp.empty())
        Jpeg = WithSegment(Jpeg, After++, 0xE1, std::string(XmpHeader) + Xmp);
    for (const TXmpExtensionPiece& P : Pieces) {
        std::string Payload(XmpExtensionHeader);
        Payload += P.Guid;
        for (const uint32_t N : {P.Whole, P.Offset})
            Payload += std::string({char(N >> 24), char(N >> 16), char(N >> 8), char(N)});
        Jpeg = WithSegment(Jpeg, After++, 0xE1, Payload + P.Bytes);
    }
    return Jpeg;
}

// The extension is joined from pieces in any order, and left out, with a
// line that says so, unless they make it whole under the packet's GUID.
TEST(JpegMarkers, TheExtensionIsJoinedOnlyWhenWhole)
{
    const std::string Named = XmpPacket("", "<xmpNote:HasExtendedXMP>" + Guid + "</xmpNote:HasExtendedXMP>");
    const std::string Damaged = "damaged extended XMP data; not copied";
    const std::string Unnamed = "extended XMP data that no XMP packet names; not copied";
    const std::string Other = "0123456789ABCDEF0123456789ABCDEF";
    struct TCase {
        const char* Name;
        std::string Xmp;
        std::vector<TXmpExtensionPiece> Pieces;
        std::string Joined, LeftOut;
    };
    const TCase Cases[] = {
        {"whole, in any order",
         Named,
         {{Guid, 9, 4, "efghi"}, {Other, 3, 0, "xyz"}, {Guid, 9, 0, "abcd"}},
         "abcdefghi",
         ""},
        {"a gap", Named, {{Guid, 9, 0, "abcd"}, {Guid, 9, 5, "fghi"}}, "", Damaged},
        {"an overlap", Named, {{Guid, 9, 0, "abcde"}, {Guid, 9, 4, "efghi"}}, "", Damaged},
        {"a piece repeated", Named, {{Guid, 4, 0, "abcd"}, {Guid, 4, 0, "abcd"}}, "", Damaged},
        {"short of the whole", Named, {{Guid, 9, 0, "abcd"}}, "", Damaged},
        {"past the whole", Named, {{Guid, 3, 0, "abcd"}}, "", Damaged},
        {"two whole lengths", Named, {{Guid, 9, 0, "abcd"}, {Guid, 10, 4, "efghi"}}, "", Damaged},
        {"nothing whole", Named, {{Guid, 0, 0, ""}}, "", Damaged},
        {"none of the packet's GUID", Named, {{Other, 3, 0, "xyz"}}, "", Damaged},
        {"no GUID in the packet", XmpPacket("", ""), {{Guid, 3, 0, "xyz"}}, "", Unnamed},
        {"no packet", "", {{Guid, 3, 0, "xyz"}}, "", Unnamed},
        {"a damaged packet, left out later", "<a", {{Guid, 3, 0, "xyz"}}, "", ""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TPictureMetadata Read = ReadJpegMetadata(WithExtension(C.Xmp, C.Pieces));
        EXPECT_EQ(Read.Xmp, C.Xmp);
        EXPECT_EQ(Read.ExtendedXmp, C.Joined);
        EXPECT_EQ(Read.ExtendedXmpGuid, C.Joined.empty() ? "" : Guid);
        EXPECT_EQ(Read.LeftOut, C.LeftOut.empty() ? std::vector<std::string>{} : std::vector<std::string>{C.LeftOut});
    }

    // Pieces past 4 MiB in all are let go as they come.
    std::vector<TXmpExtensionPiece> Many;
    const std::string Bytes(XmpExtensionPieceBytes, 'x');
    const uint32_t Whole = uint32_t(XmpExtensionPieceBytes * 65);
    for (uint32_t K = 0; K < 65; ++K)
        Many.push_back({Guid, Whole, uint32_t(K * XmpExtensionPieceBytes), Bytes});
    const TPictureMetadata Read = ReadJpegMetadata(WithExtension(Named, Many));
    EXPECT_EQ(Read.ExtendedXmp, "");
    EXPECT_EQ(Read.LeftOut, std::vector<std::string>{"extended XMP data larger than 4 MiB; not copied"});
}

TEST(JpegMarkers, PhotoshopResourcesAreCheckedWhole)
{
    const TBytes Good = IptcResources({{80, "A. Photographer"}, {25, "ladybird"}});
    const auto Changed = [&](size_t At, std::initializer_list<uint8_t> Bytes) {
        TBytes B = Good;
        std::copy(Bytes.begin(), Bytes.end(), B.begin() + long(At));
        return B;
    };
    // The IPTC resource begins after the resolution resource's 28 bytes; its
    // data 12 bytes after that.
    const size_t Iptc = 28, Data = Iptc + 12;
    struct TCase {
        const char* Name;
        TBytes Resources;
        bool Whole;
    };
    TBytes Padded = Good;
    Padded.insert(Padded.end(), 5, 0);
    // A dataset whose length is given in the 4 bytes after 0x8004, in place
    // of the padding of the version's 7 bytes.
    TBytes LongLength = IptcResources({});
    const TBytes LongDataset = {0x1C, 2, 120, 0x80, 4, 0, 0, 0, 2, 'h', 'i'};
    LongLength.pop_back();
    LongLength.insert(LongLength.end(), LongDataset.begin(), LongDataset.end());
    LongLength[Iptc + 11] = uint8_t(7 + LongDataset.size());  // the resource's length, low byte
    // Data of an odd count of bytes, its padding byte left off.
    const TBytes Odd = IptcResources({{80, "A. Photographer"}, {25, "ladybirds"}});
    ASSERT_EQ(Odd.back(), 0);
    const TCase Cases[] = {
        {"as made", Good, true},
        {"nothing", {}, true},
        {"zero bytes after", Padded, true},
        {"a dataset of a long length", LongLength, true},
        {"the last resource unpadded", TBytes(Odd.begin(), Odd.end() - 1), true},
        {"cut short", TBytes(Good.begin(), Good.end() - 3), false},
        {"an unknown signature", Changed(0, {'8', 'B', 'I', 'X'}), false},
        {"a resource longer than the rest", Changed(Iptc + 8, {0, 1, 0, 0}), false},
        {"a dataset longer than its resource", Changed(Data + 3, {0x40, 0}), false},
        {"not a dataset", Changed(Data, {0x1D}), false},
        {"a length in 9 bytes", Changed(Data + 3, {0x80, 9}), false},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(ArePhotoshopResources(C.Resources), C.Whole) << C.Name;
}

// The IPTC datasets that tell of the place go, each resource's length and
// padding made true again and the digest of the IPTC data with them; every
// other byte stays, and resources without such datasets stay as they are.
TEST(JpegMarkers, PhotoshopResourcesLoseTheIptcLocation)
{
    const std::vector<std::pair<int, std::string>> Kept = {{80, "A. Photographer"}, {25, "ladybird"}, {116, "(c) me"}};
    std::vector<std::pair<int, std::string>> Located = Kept;
    for (const auto& [Number, Value] : std::vector<std::pair<int, std::string>>{
             {90, "Paris"}, {92, "Jardin des Plantes"}, {95, "Ile-de-France"}, {100, "FRA"}, {101, "France"},
             {26, "FR-75"}, {27, "Paris, 5e"}})
        Located.insert(Located.begin() + 2, {Number, Value});
    // The MD5 of the IPTC data, as Photoshop keeps it.
    TBytes Digest = {'8', 'B', 'I', 'M', 0x04, 0x25, 0, 0, 0, 0, 0, 16};
    Digest.insert(Digest.end(), 16, 0xA5);
    const auto Join = [](TBytes A, const TBytes& B) {
        A.insert(A.end(), B.begin(), B.end());
        return A;
    };
    // A city in a dataset whose length takes 4 bytes of its own, and zero
    // bytes after the datasets, which stay.
    const auto Padded = [](TBytes R, const TBytes& Dataset, size_t Zeros) {
        const size_t Iptc = 28, Length = Iptc + 8;  // after the resolution resource
        size_t Data = size_t(R[Length + 2]) << 8 | R[Length + 3];
        R.resize(Iptc + 12 + Data);  // the padding byte off
        R.insert(R.end(), Dataset.begin(), Dataset.end());
        R.insert(R.end(), Zeros, 0);
        Data += Dataset.size() + Zeros;
        R[Length + 2] = uint8_t(Data >> 8), R[Length + 3] = uint8_t(Data);
        if (Data % 2)
            R.push_back(0);
        return R;
    };
    const TBytes LongCity = {0x1C, 2, 90, 0x80, 4, 0, 0, 0, 5, 'P', 'a', 'r', 'i', 's'};
    const TBytes LongKeyword = {0x1C, 2, 25, 0x80, 4, 0, 0, 0, 3, 'b', 'u', 'g'};
    // Record 1's dataset 90 is the coded character set, not a city.
    const TBytes CharacterSet = {0x1C, 1, 90, 0, 3, 0x1B, 0x25, 0x47};
    const TBytes Whole = IptcResources(Located);
    struct TCase {
        const char* Name;
        TBytes Resources;
        std::optional<TBytes> Want;
    };
    const TCase Cases[] = {
        {"every location dataset", IptcResources(Located), IptcResources(Kept)},
        {"none", IptcResources(Kept), IptcResources(Kept)},
        {"with the digest", Join(Join(Digest, IptcResources(Located)), Digest), IptcResources(Kept)},
        {"the digest without a location", Join(IptcResources(Kept), Digest), Join(IptcResources(Kept), Digest)},
        {"long lengths and zeros after", Padded(IptcResources(Kept), Join(LongCity, LongKeyword), 3),
         Padded(IptcResources(Kept), LongKeyword, 3)},
        {"the character set", Padded(IptcResources(Kept), CharacterSet, 0), Padded(IptcResources(Kept), CharacterSet, 0)},
        {"an odd count left", IptcResources({{90, "Paris"}, {25, "bug"}}), IptcResources({{25, "bug"}})},
        {"nothing", {}, TBytes{}},
        {"damaged", TBytes(Whole.begin(), Whole.end() - 3), std::nullopt},
    };
    for (const TCase& C : Cases) {
        ASSERT_EQ(ArePhotoshopResources(C.Resources), C.Want.has_value()) << C.Name;
        EXPECT_EQ(PhotoshopWithoutLocation(C.Resources), C.Want) << C.Name;
    }
}

// Markers of resources without a location stay as they were cut; those that
// lose datasets are joined and cut again into as few markers as hold them.
TEST(JpegMarkers, IptcLocationIsRemovedAcrossMarkers)
{
    const TBytes Plain = IptcResources({{80, "A. Photographer"}, {25, "ladybird"}});
    const TBytes Located = IptcResources({{80, "A. Photographer"}, {90, "Paris"}, {25, "ladybird"}});
    TPictureMetadata Kept;
    Kept.Photoshop = {TBytes(Plain.begin(), Plain.begin() + 30), TBytes(Plain.begin() + 30, Plain.end())};
    const TPictureMetadata Source = Kept;
    RemoveIptcLocation(Kept);
    EXPECT_EQ(Kept.Photoshop, Source.Photoshop);

    Kept.Photoshop = {TBytes(Located.begin(), Located.begin() + 30), TBytes(Located.begin() + 30, Located.end())};
    RemoveIptcLocation(Kept);
    EXPECT_EQ(Kept.Photoshop, std::vector<TBytes>{Plain});

    // Resources filling two markers still fill two, the first full.
    const std::vector<std::pair<int, std::string>> Captions = {
        {120, std::string(30000, 'x')}, {120, std::string(30000, 'y')}, {120, std::string(30000, 'z')}};
    std::vector<std::pair<int, std::string>> WithCity = Captions;
    WithCity.insert(WithCity.begin() + 1, {90, "Paris"});
    const TBytes Large = IptcResources(WithCity);
    Kept.Photoshop = {TBytes(Large.begin(), Large.begin() + long(MaxPhotoshopBytes)),
                      TBytes(Large.begin() + long(MaxPhotoshopBytes), Large.end())};
    RemoveIptcLocation(Kept);
    ASSERT_EQ(Kept.Photoshop.size(), 2u);
    EXPECT_EQ(Kept.Photoshop[0].size(), MaxPhotoshopBytes);
    TBytes Joined = Kept.Photoshop[0];
    Joined.insert(Joined.end(), Kept.Photoshop[1].begin(), Kept.Photoshop[1].end());
    EXPECT_EQ(Joined, IptcResources(Captions));
}

// What a written picture takes over: everything but EXIF and the profile,
// the packet made true to it; each damaged part left out with its line, the
// rest kept.
TEST(JpegMarkers, TheResultTakesEveryPartTrueToItOrSaysWhatItLeftOut)
{
    const TPictureMetadata Source = EveryPart();
    std::vector<std::string> Warnings;
    TPictureMetadata Want = Source;
    Want.Exif.clear();
    Want.Icc.clear();
    Want.Xmp = XmpForOutput(Source.Xmp, 30, 40, 1).value();
    ASSERT_NE(Want.Xmp.find("tiff:Orientation=\"1\""), std::string::npos);
    ExpectSame(MarkersForOutput(Source, 30, 40, 1, Warnings), Want);
    EXPECT_EQ(Warnings, std::vector<std::string>{});

    struct TCase {
        const char* Name;
        void (*Change)(TPictureMetadata&);
        void (*Left)(TPictureMetadata&);
        std::vector<std::string> Warnings;
    };
    const TCase Cases[] = {
        {"a damaged packet, and its extension with it",
         [](TPictureMetadata& M) { M.Xmp += "<a>"; },
         [](TPictureMetadata& M) { M.Xmp.clear(), M.ExtendedXmp.clear(), M.ExtendedXmpGuid.clear(); },
         {"damaged XMP data; not copied"}},
        {"an extension that tells of the size",
         [](TPictureMetadata& M) { M.ExtendedXmp = XmpPacket(" exif:PixelXDimension=\"4000\"", "", 0); },
         [](TPictureMetadata& M) { M.ExtendedXmp.clear(), M.ExtendedXmpGuid.clear(); },
         {"extended XMP data that tells of the source's size or orientation; not copied"}},
        {"damaged Photoshop resources", [](TPictureMetadata& M) { M.Photoshop[1].resize(M.Photoshop[1].size() - 3); },
         [](TPictureMetadata& M) { M.Photoshop.clear(); }, {"damaged IPTC data; not copied"}},
        {"what reading left out comes first",
         [](TPictureMetadata& M) { M.LeftOut = {"damaged extended XMP data; not copied"}, M.Photoshop[0][0] = 'X'; },
         [](TPictureMetadata& M) { M.Photoshop.clear(), M.LeftOut.clear(); },
         {"damaged extended XMP data; not copied", "damaged IPTC data; not copied"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPictureMetadata Changed = Source;
        C.Change(Changed);
        TPictureMetadata Kept = Want;
        C.Left(Kept);
        Warnings.clear();
        ExpectSame(MarkersForOutput(Changed, 30, 40, 1, Warnings), Kept);
        EXPECT_EQ(Warnings, C.Warnings);
    }

    // A packet that only just fits its marker, without padding, has no room
    // for a longer width.
    TPictureMetadata Full;
    Full.Xmp = XmpPacket(" tiff:ImageWidth=\"4\"", "", 0);
    Full.Xmp.erase(Full.Xmp.find("\n<?xpacket end"), 1);
    Full.Xmp.insert(Full.Xmp.find("</x:xmpmeta>"), MaxXmpBytes - Full.Xmp.size(), ' ');
    ASSERT_EQ(Full.Xmp.size(), MaxXmpBytes);
    Warnings.clear();
    EXPECT_EQ(MarkersForOutput(Full, 4, 1, 1, Warnings).Xmp, Full.Xmp);
    EXPECT_EQ(MarkersForOutput(Full, 40, 1, 1, Warnings).Xmp, "");
    EXPECT_EQ(Warnings, std::vector<std::string>{"XMP data too large for its marker once made true to the result; not copied"});
    // A result without such a limit keeps it.
    Warnings.clear();
    EXPECT_EQ(MarkersForOutput(Full, 40, 1, 1, Warnings, MaxXmpBytes + 1000).Xmp, XmpForOutput(Full.Xmp, 40, 1, 1));
    EXPECT_EQ(Warnings, std::vector<std::string>{});
}

// The place goes from the packet; an extension that tells of it goes whole,
// with a line that says so; one that does not stays.
TEST(JpegMarkers, LocationIsRemovedFromThePacketAndItsExtension)
{
    TPictureMetadata Kept = EveryPart();
    Kept.Xmp = XmpPacket(" xmpNote:HasExtendedXMP=\"" + Guid + "\" exif:GPSLatitude=\"48,51.3N\"", "");
    const TPictureMetadata Source = Kept;
    std::vector<std::string> Warnings;
    RemoveXmpLocation(Kept, Warnings);
    EXPECT_EQ(Kept.Xmp, XmpWithoutLocation(Source.Xmp));
    EXPECT_EQ(Kept.Xmp.find("GPS"), std::string::npos);
    EXPECT_EQ(Kept.ExtendedXmp, Source.ExtendedXmp);
    EXPECT_EQ(Warnings, std::vector<std::string>{});

    Kept.ExtendedXmp = XmpPacket("", "<photoshop:City>Paris</photoshop:City>", 0);
    RemoveXmpLocation(Kept, Warnings);
    EXPECT_EQ(Kept.ExtendedXmp, "");
    EXPECT_EQ(Kept.ExtendedXmpGuid, "");
    EXPECT_EQ(Warnings, std::vector<std::string>{"extended XMP data that tells where the photo was taken; not copied"});
    EXPECT_EQ(Kept.Photoshop, Source.Photoshop);
}

}  // namespace
