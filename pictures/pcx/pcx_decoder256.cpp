/*
 * Decodes 256-colour PCX pictures into 8-bit BMP rows. Each scan line of BytesPerLine bytes is
 * unpacked and copied straight into its row, and the colours come from the 768 bytes at the end of
 * the file.
 */
#include <cstdint>
#include <vector>

#include "pictures/pcx/pcx_decoder.h"
#include "pictures/stream.h"

namespace {

int RowSize256(int Width)
{
    // Each pixel takes one byte, and the row is rounded up to the BMP's 4-byte boundary.
    return RoundUp4(Width);
}

// One byte per pixel.
int LineSize256(int Width)
{
    return Width;
}

// The bytes decoded per scan line.
int ScanLineBytes(const TPCXHeader& Header)
{
    return Header.BytesPerLine;
}

}  // namespace

void TDecoder256::FillInfoHeader(uint8_t* Header) const
{
    FillInfoHeaderFor(Header, 8, 256);
}

void TDecoder256::ReadPalette(TStream& Source, std::vector<uint8_t>& Block) const
{
    uint8_t* Table = Block.data() + 40;
    const size_t Size = Source.Size();
    // The 769 bytes are the marker 12 followed by 256 entries of three bytes each.
    if (Size >= 769 && Source.Bytes()[Size - 769] == 12) {
        uint8_t Palette[768];
        Source.Seek(Size - 768);
        Source.Read(Palette, sizeof Palette);
        for (int I = 0; I < 256; ++I) {
            // The entries are swapped from red, green, blue to the BMP order of blue, green, red,
            // with a zero fourth byte.
            Table[4 * I] = Palette[3 * I + 2];
            Table[4 * I + 1] = Palette[3 * I + 1];
            Table[4 * I + 2] = Palette[3 * I];
            Table[4 * I + 3] = 0;
        }
    } else {
        // The file brings no colours: a gray ramp keeps the picture visible.
        for (int I = 0; I < 256; ++I) {
            Table[4 * I] = Table[4 * I + 1] = Table[4 * I + 2] = uint8_t(I);
            Table[4 * I + 3] = 0;
        }
    }
}

TPictureExtent TDecoder256::Measure(const TPCXHeader& Header, uint64_t SourceSize)
{
    return MeasureWith(Header, SourceSize, RowSize256, LineSize256, ScanLineBytes(Header));
}

int TDecoder256::Decode(TStream& Source, const TPCXHeader& Header, std::vector<uint8_t>& Dest)
{
    const int LineSize = ScanLineBytes(Header);
    Measure(Header, Source.Size());
    Prepare(Source, Dest);
    std::vector<uint8_t> Line;
    for (int K = 0; K < ImageHeight; ++K) {
        UnpackLine(Source, LineSize, Line);
        // Line holds BytesPerLine bytes, and PutScanLine keeps at most RowSize of them.
        PutScanLine(Dest, K, Line);
    }
    return 1;
}
