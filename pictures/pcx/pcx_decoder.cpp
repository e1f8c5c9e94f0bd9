/*
 * Builds the BMP file of a PCX picture in memory; both decoders share this code. Measure, through
 * MeasureWith, must run first: it sets ImageWidth, ImageHeight and RowSize, and the headers, the
 * sizes and the row placement all read them. Prepare then writes the file header and info block
 * into a zeroed Dest and moves Source to byte 128. After that each scan line is read with
 * UnpackLine and stored with PutScanLine. UnpackLine takes its bytes from InBuffer, whose position
 * and fill carry over from one line to the next.
 */
#include "pictures/pcx/pcx_decoder.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "pictures/bmp/bmp_headers.h"
#include "pictures/errors.h"
#include "pictures/stream.h"
#include "pixel/picture_size.h"

namespace {

// The fewest encoded bytes that can make a scan line of Count bytes: a run
// gives at most 63 bytes for two, a single byte one for one.
int64_t FewestEncodedBytes(int Count)
{
    if (Count <= 0)
        return 0;
    // Each full group of 63 takes two bytes. A remainder of 1 takes one byte, and any larger
    // remainder takes a two-byte run. For Count 130: 2 x 2 + min(4, 2) = 6.
    return 2 * int64_t(Count / 63) + std::min(Count % 63, 2);
}

}  // namespace

int RoundUp4(int N)
{
    // Adding 3 before the integer division rounds up: N = 5 gives 8 / 4 x 4 = 8, N = 8 stays 8,
    // and N = 0 gives 0.
    return (N + 3) / 4 * 4;
}

std::vector<uint8_t> TDecoder::CreateInfoBlock(TStream& Source)
{
    // InfoSize is set here, and FillFileHeader and Prepare read it later to place the pixel rows.
    InfoSize = uint16_t(PaletteSize() + BmpInfoHeaderSize);
    std::vector<uint8_t> Block(InfoSize);
    FillInfoHeader(Block.data());
    // ReadPalette may seek Source, which is why Prepare seeks back to the scan lines afterwards.
    ReadPalette(Source, Block);
    return Block;
}

void TDecoder::FillFileHeader(uint8_t* FileHeader) const
{
    PutBmpFileHeader(FileHeader, uint32_t(ImageSize() + InfoSize + BmpFileHeaderSize),
                     uint32_t(InfoSize + BmpFileHeaderSize));
}

int64_t TDecoder::BitmapStreamSize() const
{
    return int64_t(RowSize) * ImageHeight + PaletteSize() + BmpInfoHeaderSize + BmpFileHeaderSize;
}

void TDecoder::FillInfoHeaderFor(uint8_t* Header, int BitCount, uint32_t ClrUsed) const
{
    // Positive height: bottom row first.
    PutBmpInfoHeader(Header, TBmpInfoHeader{.Width = ImageWidth,
                                            .Height = ImageHeight,
                                            .BitCount = uint32_t(BitCount),
                                            .SizeImage = uint32_t(ImageSize()),
                                            .ClrUsed = ClrUsed});
}

TPictureExtent TDecoder::MeasureWith(const TPCXHeader& Header, uint64_t SourceSize, int (*RowSizeFor)(int Width),
                                     int (*LineSizeFor)(int Width), int LineSize)
{
    // Both bounds are inclusive and are widened to 32 bits before the subtraction. XMin 0 and XMax
    // 99 give a width of 100; XMax below XMin gives 0 or less, which is refused.
    ImageHeight = int32_t(Header.YMax) - int32_t(Header.YMin) + 1;
    ImageWidth = int32_t(Header.XMax) - int32_t(Header.XMin) + 1;
    if (ImageHeight < 1 || ImageWidth < 1)
        throw EInvalidGraphic("Bitmap image is not valid");
    // Scan lines shorter than a row of pixels would leave pixels that no
    // byte of the file describes: a tiny file could claim a huge picture.
    if (LineSize < LineSizeFor(ImageWidth))
        throw EInvalidGraphic("Bitmap image is not valid");
    // RowSize must be set before BitmapStreamSize, which multiplies it by the height.
    RowSize = RowSizeFor(ImageWidth);

    const int64_t StreamSize = BitmapStreamSize();
    if (StreamSize > MaxPictureBytes)
        throw EPictureTooLarge("A PCX picture of " + std::to_string(ImageWidth) + "x" + std::to_string(ImageHeight) +
                               " pixels is too large: its bitmap would need " + std::to_string(StreamSize) +
                               " bytes, more than the 2147483647 bytes a picture may hold");
    // A file too short for its scan lines would run out of data while they
    // are decoded; it fails the same way before any memory is set aside.
    const int64_t Encoded = SourceSize > uint64_t(DataOffset) ? int64_t(SourceSize) - DataOffset : 0;
    // For 100 lines of 100 bytes, FewestEncodedBytes(100) = 2 + 2 = 4, so the file needs at least
    // 400 encoded bytes past byte 128.
    if (FewestEncodedBytes(LineSize) * ImageHeight > Encoded)
        throw EReadError();
    return TPictureExtent{ImageWidth, ImageHeight};
}

void TDecoder::Prepare(TStream& Source, std::vector<uint8_t>& Dest)
{
    const std::vector<uint8_t> Block = CreateInfoBlock(Source);
    uint8_t FileHeader[BmpFileHeaderSize];
    FillFileHeader(FileHeader);
    // The pixel rows begin right after the file header and the info block.
    BitsOffset = InfoSize + BmpFileHeaderSize;
    try {
        // The zero fill supplies each BMP row's padding past the bytes PutScanLine copies. A
        // failed allocation surfaces as EStreamError instead of std::bad_alloc.
        Dest.assign(size_t(BitmapStreamSize()), 0);
    } catch (const std::bad_alloc&) {
        throw EStreamError();
    }
    std::memcpy(Dest.data(), FileHeader, sizeof FileHeader);
    std::memcpy(Dest.data() + sizeof FileHeader, Block.data(), Block.size());
    // The position is clamped to the stream's length, so a file shorter than 128 bytes is
    // positioned at its end.
    Source.Seek(std::min(Source.Size(), size_t(DataOffset)));
}

void TDecoder::PutScanLine(std::vector<uint8_t>& Dest, int K, const std::vector<uint8_t>& Row) const
{
    // K = 0, the top scan line, lands in the last BMP row because BMP rows run bottom first. A
    // longer Row is cut at RowSize, and a shorter one leaves the zeros from Prepare.
    const size_t Count = std::min(size_t(RowSize), Row.size());
    if (Count > 0)
        std::memcpy(Dest.data() + BitsOffset + size_t(RowSize) * size_t(ImageHeight - 1 - K), Row.data(), Count);
}

void TDecoder::LoadInBuffer(TStream& Source)
{
    InLoaded = int32_t(Source.ReadSome(InBuffer, InBufferSize));
}

uint8_t TDecoder::NextByte(TStream& Source)
{
    // The buffer is refilled once every loaded byte is used; a refill that brings nothing means
    // the encoded data ran out.
    if (InPos >= InLoaded) {
        LoadInBuffer(Source);
        InPos = 0;
        if (InLoaded == 0)
            throw EReadError();
    }
    return InBuffer[InPos++];
}

void TDecoder::UnpackLine(TStream& Source, int Count, std::vector<uint8_t>& Line)
{
    // InPos is 0 only before the first load, so this load happens once; later lines continue where
    // the previous line stopped.
    if (InPos == 0)
        LoadInBuffer(Source);
    const size_t Wanted = Count > 0 ? size_t(Count) : 0;
    Line.clear();
    while (Line.size() < Wanted) {
        const uint8_t B = NextByte(Source);
        // A byte below 0xC0 is a literal pixel. A byte with both top bits set gives, in its low
        // six bits (0 to 63), a repeat count for the byte after it, so 0xC3 0x41 gives three 0x41
        // bytes.
        if (B < 0xC0) {
            Line.push_back(B);
        } else {
            const uint8_t Value = NextByte(Source);
            Line.insert(Line.end(), size_t(B - 0xC0), Value);
        }
    }
    // This trims the surplus of a run that went past Count.
    Line.resize(Wanted);
}
