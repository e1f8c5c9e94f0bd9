/*
 * Builds PNG files with zlib for tests: signature and header chunk, the caller's chunks, one IDAT
 * and IEND. AppendPngChunk writes the length, type, data and a CRC over type and data, and every
 * builder here goes through it. SetPngSize rewrites an existing header in place and recomputes its
 * CRC. PngOfZeros makes huge all-zero grayscale pictures cheaply by deflating one block of rows,
 * repeating its compressed bytes and writing the zlib checksum by hand.
 */
#include "tests/support/png_files.h"

#include <algorithm>
#include <stdexcept>

#include <zlib.h>

namespace {

void PutBE32(std::vector<uint8_t>& File, uint32_t Value)
{
    File.insert(File.end(), {uint8_t(Value >> 24), uint8_t(Value >> 16), uint8_t(Value >> 8), uint8_t(Value)});
}

std::vector<uint8_t> Header(int Width, int Height, int Depth, int ColorType)
{
    std::vector<uint8_t> File = {137, 80, 78, 71, 13, 10, 26, 10};
    std::vector<uint8_t> Fields;
    PutBE32(Fields, uint32_t(Width));
    PutBE32(Fields, uint32_t(Height));
    Fields.insert(Fields.end(), {uint8_t(Depth), uint8_t(ColorType), 0, 0, 0});
    AppendPngChunk(File, {"IHDR", Fields});
    return File;
}

// Deflates Input into Out with Flush; raises when zlib fails.
void Deflate(z_stream& Stream, const std::vector<uint8_t>& Input, int Flush, std::vector<uint8_t>& Out)
{
    Stream.next_in = const_cast<Bytef*>(Input.data());
    Stream.avail_in = uInt(Input.size());
    // The loop goes on while a call fills the whole buffer, since more output may still be
    // pending.
    uint8_t Buffer[1 << 16];
    do {
        Stream.next_out = Buffer;
        Stream.avail_out = sizeof Buffer;
        if (deflate(&Stream, Flush) == Z_STREAM_ERROR)
            throw std::runtime_error("deflate failed");
        Out.insert(Out.end(), Buffer, Buffer + (sizeof Buffer - Stream.avail_out));
    } while (Stream.avail_out == 0);
}

}  // namespace

void AppendPngChunk(std::vector<uint8_t>& File, const TPngChunk& Chunk)
{
    PutBE32(File, uint32_t(Chunk.Data.size()));
    // The CRC covers the type and data but not the length, so it starts here.
    const size_t Start = File.size();
    File.insert(File.end(), Chunk.Type.begin(), Chunk.Type.end());
    File.insert(File.end(), Chunk.Data.begin(), Chunk.Data.end());
    PutBE32(File, uint32_t(crc32(0, File.data() + Start, uInt(File.size() - Start))));
}

std::vector<uint8_t> MakePng(int Width, int Height, int Depth, int ColorType, const std::vector<TPngChunk>& Chunks,
                             const std::vector<uint8_t>& Rows)
{
    std::vector<uint8_t> File = Header(Width, Height, Depth, ColorType);
    for (const TPngChunk& Chunk : Chunks)
        AppendPngChunk(File, Chunk);
    // compressBound leaves room for the worst case, so space never runs short; Rows must already
    // hold each row's filter byte.
    std::vector<uint8_t> Data(compressBound(uLong(Rows.size())));
    uLongf Size = uLongf(Data.size());
    if (compress2(Data.data(), &Size, Rows.data(), uLong(Rows.size()), 9) != Z_OK)
        throw std::runtime_error("compress2 failed");
    Data.resize(Size);
    AppendPngChunk(File, {"IDAT", Data});
    AppendPngChunk(File, {"IEND", {}});
    return File;
}

std::vector<uint8_t> PngWithoutImageData()
{
    std::vector<uint8_t> File = Header(2, 2, 8, 0);
    AppendPngChunk(File, {"IEND", {}});
    return File;
}

void SetPngSize(std::vector<uint8_t>& File, uint32_t Width, uint32_t Height)
{
    // The header chunk's fields start at byte 16, its CRC at byte 29.
    if (File.size() < 33)
        return;
    std::vector<uint8_t> Size;
    PutBE32(Size, Width);
    PutBE32(Size, Height);
    std::copy(Size.begin(), Size.end(), File.begin() + 16);
    std::vector<uint8_t> Crc;
    // The CRC covers 17 bytes from offset 12: the IHDR type and its 13 data bytes.
    PutBE32(Crc, uint32_t(crc32(0, File.data() + 12, 17)));
    std::copy(Crc.begin(), Crc.end(), File.begin() + 29);
}

std::vector<uint8_t> PngOfZeros(int Width, int Height)
{
    // A full flush ends a block on a byte boundary with no reference to what
    // came before, so the second block decodes alike wherever it stands. The
    // stream's checksum, of n zero bytes, is (n mod 65521) << 16 | 1.
    constexpr int BlockRows = 100;
    // Each row is a filter byte of 0 followed by Width zero samples; Width 999 gives 100,000 bytes
    // a block.
    const std::vector<uint8_t> Block(size_t(BlockRows) * size_t(Width + 1), 0);
    z_stream Stream{};
    if (deflateInit(&Stream, 9) != Z_OK)
        throw std::runtime_error("deflateInit failed");
    std::vector<uint8_t> First, Repeated, End;
    Deflate(Stream, Block, Z_FULL_FLUSH, First);
    Deflate(Stream, Block, Z_FULL_FLUSH, Repeated);
    Deflate(Stream, {}, Z_FINISH, End);
    deflateEnd(&Stream);
    std::vector<uint8_t> Data = First;
    // One copy for each further 100 rows, so the data covers Height rounded up to whole blocks:
    // Height 250 gives First plus two copies, 300 rows.
    for (int Y = BlockRows; Y < Height; Y += BlockRows)
        Data.insert(Data.end(), Repeated.begin(), Repeated.end());
    // The finishing output ends with the Adler-32 of only the two blocks actually deflated, so
    // those four bytes are dropped and replaced.
    End.resize(End.size() - 4);
    Data.insert(Data.end(), End.begin(), End.end());
    // Adler-32 of n zero bytes: the first sum stays 1 and the second gains 1 a byte. Height 100
    // and Width 99 give n = 10000, so the value is 10000 << 16 | 1.
    PutBE32(Data, uint32_t((uint64_t(Height) * uint64_t(Width + 1) % 65521) << 16 | 1));
    std::vector<uint8_t> File = Header(Width, Height, 8, 0);
    AppendPngChunk(File, {"IDAT", Data});
    AppendPngChunk(File, {"IEND", {}});
    return File;
}
