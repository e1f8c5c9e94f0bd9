#include "pictures/stream.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "pictures/errors.h"

namespace {

[[noreturn]] void CannotOpen(const std::string& FileName, const std::string& Reason)
{
    throw EFOpenError("Cannot open file \"" + FileName + "\". " + Reason);
}

struct FileCloser {
    void operator()(std::FILE* File) const noexcept { std::fclose(File); }
};

}  // namespace

TStream TStream::FromFile(const std::string& FileName)
{
    std::unique_ptr<std::FILE, FileCloser> File(std::fopen(FileName.c_str(), "rb"));
    if (!File)
        CannotOpen(FileName, std::strerror(errno));
    // Read in blocks up to the end rather than trusting a size asked for
    // beforehand: the file may change, or be a device that reports none.
    std::vector<uint8_t> Bytes;
    constexpr size_t Block = size_t(1) << 20;
    for (;;) {
        const size_t Old = Bytes.size();
        if (Old >= size_t(INT32_MAX))
            CannotOpen(FileName, "The file is larger than 2147483647 bytes.");
        try {
            Bytes.resize(Old + Block);
        } catch (const std::bad_alloc&) {
            throw EOutOfMemory();
        }
        const size_t Got = std::fread(Bytes.data() + Old, 1, Block, File.get());
        Bytes.resize(Old + Got);
        if (Got < Block) {
            if (std::ferror(File.get()))
                CannotOpen(FileName, std::strerror(errno));
            break;
        }
    }
    if (Bytes.size() > size_t(INT32_MAX))
        CannotOpen(FileName, "The file is larger than 2147483647 bytes.");
    Bytes.shrink_to_fit();
    return TStream(std::move(Bytes));
}

void TStream::Seek(size_t Position)
{
    if (Position > FBytes.size())
        throw EReadError();
    FPos = Position;
}

void TStream::Skip(size_t Count)
{
    if (Count > Remaining())
        throw EReadError();
    FPos += Count;
}

void TStream::Read(void* Buffer, size_t Count)
{
    std::memcpy(Buffer, Take(Count), Count);
}

size_t TStream::ReadSome(void* Buffer, size_t Count)
{
    const size_t N = std::min(Count, Remaining());
    if (N > 0)
        std::memcpy(Buffer, FBytes.data() + FPos, N);
    FPos += N;
    return N;
}

const uint8_t* TStream::Take(size_t Count)
{
    if (Count > Remaining())
        throw EReadError();
    const uint8_t* P = FBytes.data() + FPos;
    FPos += Count;
    return P;
}

uint8_t TStream::ReadU8()
{
    return *Take(1);
}

uint16_t TStream::ReadU16()
{
    const uint8_t* P = Take(2);
    return uint16_t(P[0] | P[1] << 8);
}

uint32_t TStream::ReadU32()
{
    const uint8_t* P = Take(4);
    return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}
