// The PCX decoders on made-up files: run-length decoding across loads and
// lines, plane merging, row sizes, row order, palettes and the refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pictures/errors.h"
#include "pictures/pcx/pcx_bitmap.h"
#include "pictures/pcx/pcx_decoder.h"
#include "pictures/stream.h"
#include "pixel/errors.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The scan lines UnpackLine makes of Encoded, one per count.
std::vector<Bytes> Unpack(const Bytes& Encoded, const std::vector<int>& Counts)
{
    TStream Source{Bytes(Encoded)};
    TDecoder256 Decoder;
    std::vector<Bytes> Lines;
    for (int Count : Counts) {
        Bytes Line;
        Decoder.UnpackLine(Source, Count, Line);
        Lines.push_back(Line);
    }
    return Lines;
}

struct TPcxHeaderFields {
    uint8_t BitsPerPixel = 8;
    uint8_t NPlanes = 1;
    int16_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    int16_t BytesPerLine = 0;
    uint8_t Encoding = 1;
};

// A PCX file: a header with the given fields, then Data from byte 128, then Tail.
Bytes MakePcx(const TPcxHeaderFields& Header, const Bytes& Data, const Bytes& Tail = {})
{
    Bytes File(128, 0);
    File[0] = 10;
    File[1] = 5;
    File[2] = Header.Encoding;
    File[3] = Header.BitsPerPixel;
    auto Put16 = [&](size_t At, int16_t V) {
        File[At] = uint8_t(V);
        File[At + 1] = uint8_t(uint16_t(V) >> 8);
    };
    Put16(4, Header.XMin);
    Put16(6, Header.YMin);
    Put16(8, Header.XMax);
    Put16(10, Header.YMax);
    for (int I = 0; I < 48; ++I)
        File[16 + size_t(I)] = uint8_t(10 + I);  // ColorMap
    File[65] = Header.NPlanes;
    Put16(66, Header.BytesPerLine);
    File.insert(File.end(), Data.begin(), Data.end());
    File.insert(File.end(), Tail.begin(), Tail.end());
    return File;
}

// A 256-colour palette behind its marker: entry i is red i, green 255 - i, blue i / 2.
Bytes PaletteTail()
{
    Bytes Tail{12};
    for (int I = 0; I < 256; ++I)
        Tail.insert(Tail.end(), {uint8_t(I), uint8_t(255 - I), uint8_t(I / 2)});
    return Tail;
}

TPCXBitmap Load(const Bytes& File)
{
    TStream Stream{Bytes(File)};
    TPCXBitmap Bitmap;
    Bitmap.LoadFromStream(Stream);
    return Bitmap;
}

Bytes BmpStream(const Bytes& File)
{
    TStream Stream{Bytes(File)};
    TPCXBitmap Bitmap;
    std::optional<TStream> Bmp = Bitmap.MakeBitmapStream(Stream);
    if (!Bmp)
        return {};
    return Bytes(Bmp->Bytes().begin(), Bmp->Bytes().end());
}

uint32_t U32(const Bytes& B, size_t At)
{
    return uint32_t(B[At] | B[At + 1] << 8 | B[At + 2] << 16) | uint32_t(B[At + 3]) << 24;
}

TEST(PcxUnpackLine, RunBytes)
{
    struct Case {
        Bytes Encoded;
        int Count;
        Bytes Line;
    };
    const Case Cases[] = {
        {{0xC3, 0x05}, 3, {0x05, 0x05, 0x05}},
        {{0x3F}, 1, {0x3F}},
        {{0xC0, 0x99, 0x3F}, 1, {0x3F}},  // a count of 0 consumes its value byte and makes nothing
        {{0xC1, 0xC5}, 1, {0xC5}},
        {{0xFF, 0x07}, 63, Bytes(63, 0x07)},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Unpack(C.Encoded, {C.Count})[0], C.Line) << "first byte " << int(C.Encoded[0]);
}

TEST(PcxUnpackLine, CountByteLastInALoadTakesItsValueFromTheNextLoad)
{
    Bytes Encoded(1023, 0x11);
    Encoded.push_back(0xC3);  // byte 1023: the last of the first 1024-byte load
    Encoded.push_back(0x22);
    Encoded.push_back(0x33);
    const std::vector<Bytes> Lines = Unpack(Encoded, {1023, 3, 1});
    EXPECT_EQ(Lines[0], Bytes(1023, 0x11));
    EXPECT_EQ(Lines[1], Bytes(3, 0x22));
    EXPECT_EQ(Lines[2], Bytes{0x33});
}

TEST(PcxUnpackLine, SurplusOfARunIsDroppedAndTheNextLineStartsAfterIt)
{
    const std::vector<Bytes> Lines = Unpack({0x01, 0xC5, 0x09, 0x02, 0x03}, {3, 2});
    EXPECT_EQ(Lines[0], (Bytes{0x01, 0x09, 0x09}));
    EXPECT_EQ(Lines[1], (Bytes{0x02, 0x03}));
}

TEST(PcxUnpackLine, RunningOutOfDataIsAReadError)
{
    EXPECT_THROW(Unpack({0x01, 0x02}, {3}), EReadError);
    EXPECT_THROW(Unpack({0x01, 0xC4}, {3}), EReadError);  // a count byte without its value
    EXPECT_THROW(Unpack({}, {1}), EReadError);
    try {
        Unpack({0x01}, {2});
    } catch (const EReadError& E) {
        EXPECT_STREQ(E.what(), "Stream read error");
    }
}

TEST(PcxMergePlanes, BitsOfTheFourPlanesMakeFourBitPixels)
{
    struct Case {
        uint8_t P0, P1, P2, P3;
        Bytes Merged;
    };
    const Case Cases[] = {
        {0x80, 0, 0, 0, {0x10, 0, 0, 0}},
        {0, 0, 0, 0x80, {0x80, 0, 0, 0}},
        {0x40, 0, 0, 0, {0x01, 0, 0, 0}},
        {0xFF, 0xFF, 0xFF, 0xFF, {0xFF, 0xFF, 0xFF, 0xFF}},
        {0x01, 0x02, 0x04, 0x08, {0x00, 0x00, 0x84, 0x21}},
    };
    for (const Case& C : Cases) {
        const uint8_t Line[4] = {C.P0, C.P1, C.P2, C.P3};
        Bytes Merged(4);
        MergePlanes(Line, 1, Merged.data());
        EXPECT_EQ(Merged, C.Merged) << int(C.P0) << " " << int(C.P1) << " " << int(C.P2) << " " << int(C.P3);
    }
}

TEST(PcxDecoder, RoundUp4)
{
    EXPECT_EQ(RoundUp4(0), 0);
    EXPECT_EQ(RoundUp4(1), 4);
    EXPECT_EQ(RoundUp4(4), 4);
    EXPECT_EQ(RoundUp4(5), 8);
    EXPECT_EQ(RoundUp4(-3), 0);  // truncation toward zero
}

// The BMP file each kind of picture becomes: its header, the colour table
// (16 entries from the ColorMap, or the 256 behind the marker), and the rows,
// bottom row first, each of the BMP row size.
TEST(PcxDecoder, BmpStreamOfEachKind)
{
    struct Case {
        const char* Name;
        TPcxHeaderFields Header;
        Bytes Data, Tail;
        uint32_t Width, Height, BitsPerPixel, ColoursUsed;
        size_t Entry;
        Bytes EntryQuad;  // blue, green, red, 0
        Bytes Rows;
    };
    const Case Cases[] = {
        // Palette entry 200 is red 200, green 55, blue 100. The top scan line is the last BMP row.
        {"256 colours, 3 x 2, BytesPerLine 4: each BMP row gets all four decoded bytes",
         {.XMax = 2, .YMax = 1, .BytesPerLine = 4}, {1, 2, 3, 4, 0xC4, 9}, PaletteTail(), 3, 2, 8, 256, 200,
         {100, 55, 200, 0}, {9, 9, 9, 9, 1, 2, 3, 4}},
        // ColorMap entry 1 is red 13, green 14, blue 15.
        {"16 colours, 10 x 1, BytesPerLine 2: a merged row of 8 bytes, a BMP row of 8 bytes",
         {.BitsPerPixel = 1, .NPlanes = 4, .XMax = 9, .BytesPerLine = 2}, {0x80, 0x40, 0, 0, 0, 0, 0xC2, 0xFF}, {},
         10, 1, 4, 0, 1, {15, 14, 13, 0}, {0x98, 0x88, 0x88, 0x88, 0x89, 0x88, 0x88, 0x88}},
        // Plane 0 all ones, the other three planes 0.
        {"16 colours, 100 x 1, BytesPerLine 14: merged rows of 56 bytes, BMP rows of only 52",
         {.BitsPerPixel = 1, .NPlanes = 4, .XMax = 99, .BytesPerLine = 14}, {0xCE, 0xFF, 0xEA, 0x00}, {}, 100, 1, 4,
         0, 1, {15, 14, 13, 0}, Bytes(52, 0x11)},
        {"256 colours, 5 x 1, BytesPerLine 5: rows of 8 bytes, 5 decoded, the rest zeros",
         {.XMax = 4, .BytesPerLine = 5}, {7, 0xC9, 8}, PaletteTail(), 5, 1, 8, 256, 200, {100, 55, 200, 0},
         {7, 8, 8, 8, 8, 0, 0, 0}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const Bytes Bmp = BmpStream(MakePcx(C.Header, C.Data, C.Tail));
        const uint32_t Bits = 14 + 40 + (4u << C.BitsPerPixel);
        ASSERT_EQ(Bmp.size(), Bits + C.Rows.size());
        EXPECT_EQ(Bmp[0], 'B');
        EXPECT_EQ(Bmp[1], 'M');
        EXPECT_EQ(U32(Bmp, 2), Bmp.size());  // bfSize
        EXPECT_EQ(U32(Bmp, 6), 0u);           // reserved
        EXPECT_EQ(U32(Bmp, 10), Bits);        // bfOffBits
        EXPECT_EQ(U32(Bmp, 14), 40u);
        EXPECT_EQ(U32(Bmp, 18), C.Width);
        EXPECT_EQ(U32(Bmp, 22), C.Height);
        EXPECT_EQ(U32(Bmp, 26), 1u | C.BitsPerPixel << 16);  // planes 1
        EXPECT_EQ(U32(Bmp, 30), 0u);
        EXPECT_EQ(U32(Bmp, 34), C.Rows.size());  // biSizeImage
        EXPECT_EQ(U32(Bmp, 46), C.ColoursUsed);  // biClrUsed
        EXPECT_EQ(Bytes(Bmp.begin() + 54 + 4 * C.Entry, Bmp.begin() + 58 + 4 * C.Entry), C.EntryQuad);
        EXPECT_EQ(Bytes(Bmp.begin() + Bits, Bmp.end()), C.Rows);
    }
}

TEST(PcxBitmap, ReadsThroughTheBmpReaderTopLineOnTop)
{
    TPcxHeaderFields Header;
    Header.XMin = 10;
    Header.XMax = 19;  // width 10, as XMin 0, XMax 9
    Header.YMin = -1;
    Header.YMax = 1;  // height 3
    Header.BytesPerLine = 10;
    Header.Encoding = 0;  // still run-length decoded
    const Bytes Data{0xCA, 1, 0xCA, 2, 0xCA, 3};
    const TPCXBitmap Bitmap = Load(MakePcx(Header, Data, PaletteTail()));
    ASSERT_EQ(Bitmap.Width(), 10);
    ASSERT_EQ(Bitmap.Height(), 3);
    EXPECT_EQ(Bitmap.BitsPerPixel(), 8);
    ASSERT_EQ(Bitmap.ColorTable().size(), 256u);
    EXPECT_EQ(Bitmap.ColorTable()[3], (TRGBQuad{1, 252, 3, 0}));
    for (int Y = 0; Y < 3; ++Y)
        EXPECT_EQ(Bytes(Bitmap.ScanLine(Y), Bitmap.ScanLine(Y) + 10), Bytes(10, uint8_t(Y + 1))) << "row " << Y;
    EXPECT_TRUE(Bitmap.Is256Colour());
    EXPECT_EQ(Bitmap.PCXHeader().XMin, 10);
}

TEST(PcxBitmap, WithoutThePaletteMarkerTheTableIsAGrayRamp)
{
    TPcxHeaderFields Header;
    Header.XMax = 1;
    Header.BytesPerLine = 2;
    Bytes Tail = PaletteTail();
    Tail[0] = 0;
    const TPCXBitmap Bitmap = Load(MakePcx(Header, {5, 0xC1, 250}, Tail));
    ASSERT_EQ(Bitmap.ColorTable().size(), 256u);
    for (int I = 0; I < 256; ++I)
        EXPECT_EQ(Bitmap.ColorTable()[size_t(I)], (TRGBQuad{uint8_t(I), uint8_t(I), uint8_t(I), 0}));
    EXPECT_EQ(Bitmap.ScanLine(0)[0], 5);
    EXPECT_EQ(Bitmap.ScanLine(0)[1], 250);
    // A file shorter than 769 bytes has no marker either.
    EXPECT_EQ(Load(MakePcx(Header, {5, 6})).ColorTable()[6], (TRGBQuad{6, 6, 6, 0}));
}

TEST(PcxBitmap, UnsupportedKindsGoToTheBmpReaderFromByte70)
{
    const std::pair<uint8_t, uint8_t> Kinds[] = {{8, 3}, {1, 1}, {4, 1}, {2, 4}};
    for (auto [Bits, Planes] : Kinds) {
        TPcxHeaderFields Header;
        Header.BitsPerPixel = Bits;
        Header.NPlanes = Planes;
        Header.XMax = 7;
        Header.BytesPerLine = 8;
        const Bytes File = MakePcx(Header, Bytes(100, 1));
        EXPECT_TRUE(BmpStream(File).empty());
        try {
            Load(File);
            ADD_FAILURE() << int(Bits) << " bits in " << int(Planes) << " planes was read";
        } catch (const EInvalidGraphic& E) {
            EXPECT_STREQ(E.what(), "Bitmap image is not valid");
        }
    }
}

TEST(PcxBitmap, ShortFilesThatAreNoPcxGiveAnEmptyBitmap)
{
    const std::string Text = "Fifty bytes of text that are not a picture at all.";
    ASSERT_EQ(Text.size(), 50u);
    EXPECT_TRUE(Load(Bytes(Text.begin(), Text.end())).Empty());
    EXPECT_TRUE(Load(Bytes(70, 0)).Empty());
    EXPECT_TRUE(Load({}).Empty());
}

TEST(PcxBitmap, SizesAreCheckedBeforeAnyMemoryIsSetAside)
{
    TPcxHeaderFields Header;
    Header.XMax = 32766;
    Header.YMin = -32768;
    Header.YMax = 32767;  // 32767 x 65536: 2 GiB of rows
    Header.BytesPerLine = 32767;
    EXPECT_THROW(Load(MakePcx(Header, Bytes(10, 1))), EPictureTooLarge);
    Header.BitsPerPixel = 1;
    Header.NPlanes = 4;
    Header.XMin = -32768;
    Header.XMax = 32767;  // 65536 x 65536 in 16 colours: 2 GiB of rows
    Header.BytesPerLine = 8192;
    EXPECT_THROW(Load(MakePcx(Header, Bytes(10, 1))), EPictureTooLarge);

    // 30000 x 30000 fits, but 40 bytes of data cannot make its scan lines.
    Header.XMin = Header.YMin = 0;
    Header.XMax = Header.YMax = 29999;
    Header.BytesPerLine = 30000;
    EXPECT_THROW(Load(MakePcx(Header, Bytes(40, 0xFF))), EReadError);
}

// Pictures without pixels, and scan lines too short for the width: a few
// bytes must not be able to claim a huge picture of pixels that no byte
// describes.
TEST(PcxBitmap, PicturesWithoutPixelsOrWithScanLinesTooShortAreNotValid)
{
    struct Case {
        TPcxHeaderFields Header;
        Bytes Data;
    };
    const Case Cases[] = {
        {{.XMin = 5, .XMax = 4, .BytesPerLine = 2}, Bytes(10, 1)},                        // width 0
        {{.XMin = 5, .YMin = 3, .XMax = 5, .YMax = -3, .BytesPerLine = 2}, Bytes(10, 1)},  // height -5
        {{.XMax = 4, .YMax = 17000, .BytesPerLine = 4}, Bytes(40, 0)},
        {{.XMax = 13825, .YMax = 17000, .BytesPerLine = 0}, Bytes(40, 0)},
        {{.XMax = 0, .YMax = 17000, .BytesPerLine = -2}, Bytes(40, 0)},
        {{.BitsPerPixel = 1, .NPlanes = 4, .XMax = 8, .YMax = 17000, .BytesPerLine = 1}, Bytes(40, 0)},
        {{.BitsPerPixel = 1, .NPlanes = 4, .XMax = 13825, .YMax = 17000, .BytesPerLine = 0}, Bytes(40, 0)},
    };
    for (const Case& C : Cases) {
        const TPcxHeaderFields& H = C.Header;
        EXPECT_THROW(Load(MakePcx(H, C.Data)), EInvalidGraphic)
            << int(H.BitsPerPixel) << " bits in " << int(H.NPlanes) << " planes, x " << H.XMin << ".." << H.XMax
            << ", y " << H.YMin << ".." << H.YMax << ", " << H.BytesPerLine << " bytes per line";
    }
}

}  // namespace
