#include "pictures/stream.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "pictures/errors.h"
#include "pictures/little_endian.h"
#include "pixel/picture_size.h"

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
    // The size the file has now is a hint only: read up to the end, however
    // far that turns out to be.
    struct stat Info {};
    const bool Regular = ::fstat(::fileno(File.get()), &Info) == 0 && S_ISREG(Info.st_mode);
    const size_t Hint = Regular ? size_t(std::min<off_t>(Info.st_size, MaxPictureBytes)) : 0;
    TPixelMemory Bytes(Hint + 1);
    size_t Used = 0;
    for (;;) {
        Used += std::fread(Bytes.Data() + Used, 1, Bytes.Size() - Used, File.get());
        if (Used > size_t(MaxPictureBytes))
            CannotOpen(FileName, "The file is larger than 2147483647 bytes.");
        if (Used < Bytes.Size())
            break;
        TPixelMemory Larger(Used + Used / 2 + 4096);
        std::memcpy(Larger.Data(), Bytes.Data(), Used);
        Bytes = std::move(Larger);
    }
    if (std::ferror(File.get()))
        CannotOpen(FileName, std::strerror(errno));
    return TStream(std::move(Bytes), Used);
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
    return GetLE16(Take(2));
}

uint32_t TStream::ReadU32()
{
    return GetLE32(Take(4));
}
