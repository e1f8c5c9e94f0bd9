/*
 * Decodes 16-colour PCX pictures, whose scan lines hold four bit planes, into 4-bit BMP rows.
 * Decode measures and prepares through the base class. Then, for each line, it unpacks 4 x
 * BytesPerLine bytes, merges the planes into packed pixels and stores the row. The colours come
 * from the header's 48-byte colour map.
 */
#include <cstdint>
#include <vector>

#include "pictures/pcx/pcx_decoder.h"
#include "pictures/stream.h"

namespace {

int RowSize16(int Width)
{
    // There are two pixels per byte, rounded up to a 4-byte boundary: width 5 gives 3, then 4.
    return RoundUp4((Width + 1) / 2);
}

// Four planes of one bit per pixel.
int LineSize16(int Width)
{
    // Width 5 needs one byte per plane, which gives 4.
    return 4 * ((Width + 7) / 8);
}

// The bytes decoded per scan line: all four planes.
int ScanLineBytes(const TPCXHeader& Header)
{
    return 4 * Header.BytesPerLine;
}

}  // namespace

void MergePlanes(const uint8_t* Line, int BytesPerLine, uint8_t* Merged)
{
    const uint8_t* P0 = Line;
    const uint8_t* P1 = Line + BytesPerLine;
    const uint8_t* P2 = Line + 2 * BytesPerLine;
    const uint8_t* P3 = Line + 3 * BytesPerLine;
    for (int K = 0; K < BytesPerLine; ++K) {
        // Bit b of each plane byte makes the pixel 7 - b of this group of 8.
        auto Pixel = [&](int Bit) {
            // Plane n supplies bit n of the 4-bit colour index.
            return ((P0[K] >> Bit) & 1) | ((P1[K] >> Bit) & 1) << 1 | ((P2[K] >> Bit) & 1) << 2 |
                   ((P3[K] >> Bit) & 1) << 3;
        };
        // Each plane byte covers 8 pixels, so one K yields four merged bytes. J = 0 packs the
        // pixels from bits 7 and 6, the leftmost pair.
        for (int J = 0; J < 4; ++J)
            Merged[4 * K + J] = uint8_t(Pixel(7 - 2 * J) << 4 | Pixel(6 - 2 * J));
    }
}

void TDecoder16::FillInfoHeader(uint8_t* Header) const
{
    FillInfoHeaderFor(Header, 4, 0);
}

void TDecoder16::ReadPalette(TStream& Source, std::vector<uint8_t>& Block) const
{
    uint8_t Raw[TPCXHeader::Bytes] = {};
    // The colour map is read from the file again because only Source reaches this method; bytes a
    // short file lacks stay 0.
    Source.Seek(0);
    Source.ReadSome(Raw, sizeof Raw);
    const TPCXHeader Header = TPCXHeader::FromBytes(Raw);
    uint8_t* Table = Block.data() + 40;
    for (int I = 0; I < 16; ++I) {
        // PCX stores red, green, blue; the BMP table wants blue, green, red and then a zero byte.
        Table[4 * I] = Header.ColorMap[3 * I + 2];
        Table[4 * I + 1] = Header.ColorMap[3 * I + 1];
        Table[4 * I + 2] = Header.ColorMap[3 * I];
        Table[4 * I + 3] = 0;
    }
}

TPictureExtent TDecoder16::Measure(const TPCXHeader& Header, uint64_t SourceSize)
{
    return MeasureWith(Header, SourceSize, RowSize16, LineSize16, ScanLineBytes(Header));
}

int TDecoder16::Decode(TStream& Source, const TPCXHeader& Header, std::vector<uint8_t>& Dest)
{
    const int BytesPerLine = Header.BytesPerLine;
    const int LineSize = ScanLineBytes(Header);
    // Measure sets the size fields used below and refuses a BytesPerLine that is 0 or less, or too
    // small for the width.
    Measure(Header, Source.Size());
    Prepare(Source, Dest);
    std::vector<uint8_t> Line;
    std::vector<uint8_t> Merged(static_cast<size_t>(LineSize));
    for (int K = 0; K < ImageHeight; ++K) {
        UnpackLine(Source, LineSize, Line);
        MergePlanes(Line.data(), BytesPerLine, Merged.data());
        PutScanLine(Dest, K, Merged);
    }
    return 1;
}
