// The PCX decoders: they translate a PCX file into a complete BMP file in
// memory (file header, info header, colour table, pixel rows bottom row
// first), which the ordinary BMP reader then reads. TDecoder holds what both
// kinds share: run-length decoding, the BMP headers and the order of the work.
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/pcx/pcx_header.h"
#include "pictures/picture_extent.h"

class TStream;

// (N + 3) div 4 x 4: the next multiple of 4 for N >= 0.
int RoundUp4(int N);

class TDecoder {
public:
    static constexpr int InBufferSize = 1024;
    // Where the encoded scan lines begin in a PCX file.
    static constexpr int DataOffset = 128;

    TDecoder() = default;
    virtual ~TDecoder() = default;
    TDecoder(const TDecoder&) = delete;
    TDecoder& operator=(const TDecoder&) = delete;

    // The info block: the 40-byte info header followed by the colour table,
    // InfoSize bytes in all.
    virtual std::vector<uint8_t> CreateInfoBlock(TStream& Source);
    // Fills the 40-byte BITMAPINFOHEADER.
    virtual void FillInfoHeader(uint8_t* Header) const = 0;
    // Fills the colour table, which starts at byte 40 of Block.
    virtual void ReadPalette(TStream& Source, std::vector<uint8_t>& Block) const = 0;
    // Bytes of the colour table.
    virtual int PaletteSize() const = 0;
    // Writes the whole BMP file of the picture in Source into Dest (empty on
    // entry); gives 1. Raises EInvalidGraphic for a picture without pixels
    // or with scan lines too short for its width,
    // EReadError "Stream read error" when the encoded data runs out,
    // EPictureTooLarge when the BMP file would pass the signed 32-bit range.
    virtual int Decode(TStream& Source, const TPCXHeader& Header, std::vector<uint8_t>& Dest) = 0;
    // The picture's size, with the checks Decode makes before it sets memory
    // aside, for a file of SourceSize bytes with Header; sets ImageWidth,
    // ImageHeight and RowSize. Raises as Decode does, but for the data
    // running out while it is decoded.
    virtual TPictureExtent Measure(const TPCXHeader& Header, uint64_t SourceSize) = 0;

    // Decodes the next scan line: Count bytes into Line (none when Count <= 0).
    // A run that carries the line past Count bytes loses its surplus; the next
    // line starts with the next encoded byte. Encoded bytes are loaded from
    // Source up to 1024 at a time and kept from one line to the next.
    void UnpackLine(TStream& Source, int Count, std::vector<uint8_t>& Line);
    // Fills the 14-byte BITMAPFILEHEADER.
    void FillFileHeader(uint8_t* FileHeader) const;
    // Bytes of the BMP pixel rows.
    int32_t ImageSize() const { return RowSize * ImageHeight; }

protected:
    // Bytes of the whole BMP file, counted past the signed 32-bit range.
    int64_t BitmapStreamSize() const;
    // The shared checks of Measure: the picture's size from Header, RowSize
    // from RowSizeFor, checks that a scan line of LineSize bytes holds every
    // pixel of a row (at least LineSizeFor(width) bytes) and that a file of
    // SourceSize bytes can hold ImageHeight such lines.
    TPictureExtent MeasureWith(const TPCXHeader& Header, uint64_t SourceSize, int (*RowSizeFor)(int Width),
                               int (*LineSizeFor)(int Width), int LineSize);
    // The shared steps after Measure, up to the first scan line: Dest sized
    // and headed, and Source at the first encoded byte.
    void Prepare(TStream& Source, std::vector<uint8_t>& Dest);
    // The BITMAPINFOHEADER of the picture with the given format.
    void FillInfoHeaderFor(uint8_t* Header, int BitCount, uint32_t ClrUsed) const;
    // Puts scan line K (0 is the top one) into its BMP row: the first RowSize
    // bytes of Row, the rest of the BMP row 0.
    void PutScanLine(std::vector<uint8_t>& Dest, int K, const std::vector<uint8_t>& Row) const;

    int32_t ImageHeight = 0;
    int32_t ImageWidth = 0;
    int32_t RowSize = -1;
    uint8_t InBuffer[InBufferSize] = {};
    int32_t InPos = 0;  // 0 until the first load
    uint16_t InfoSize = 0;
    int32_t BitsOffset = 0;

private:
    void LoadInBuffer(TStream& Source);
    uint8_t NextByte(TStream& Source);

    int32_t InLoaded = 0;  // bytes the last load delivered
};

// 256 colours: 8 bits per pixel in one plane, the palette at the end of the file.
class TDecoder256 : public TDecoder {
public:
    void FillInfoHeader(uint8_t* Header) const override;
    // The 256 colours after the marker 12 that stands 769 bytes before the end
    // of the file; without the marker, a gray ramp (entry i is gray i).
    void ReadPalette(TStream& Source, std::vector<uint8_t>& Block) const override;
    int PaletteSize() const override { return 1024; }
    int Decode(TStream& Source, const TPCXHeader& Header, std::vector<uint8_t>& Dest) override;
    TPictureExtent Measure(const TPCXHeader& Header, uint64_t SourceSize) override;
};

// 16 colours: 1 bit per pixel in four planes, the palette in the header.
class TDecoder16 : public TDecoder {
public:
    void FillInfoHeader(uint8_t* Header) const override;
    void ReadPalette(TStream& Source, std::vector<uint8_t>& Block) const override;
    int PaletteSize() const override { return 64; }
    int Decode(TStream& Source, const TPCXHeader& Header, std::vector<uint8_t>& Dest) override;
    TPictureExtent Measure(const TPCXHeader& Header, uint64_t SourceSize) override;
};

// Merges the four planes of a 16-colour scan line (plane 0 in the first
// BytesPerLine bytes of Line, then planes 1, 2 and 3) into 4 x BytesPerLine
// bytes of 4-bit pixels, two per byte, the left pixel in the high half.
void MergePlanes(const uint8_t* Line, int BytesPerLine, uint8_t* Merged);
