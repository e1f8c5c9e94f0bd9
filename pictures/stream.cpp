/*
 * Reads a regular file into memory whole and serves bounded reads over those bytes. FromFile
 * refuses an oversized file before any memory is set aside, keeps only the bytes actually read,
 * and reports every system error as EFOpenError naming the file. Every move of the position is
 * checked against Remaining(), so FPos never passes Size().
 */
#include "pictures/stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <system_error>
#include <utility>

#include "base/regular_file.h"
#include "pictures/errors.h"
#include "pictures/little_endian.h"
#include "pixel/picture_size.h"

TStream TStream::FromFile(const TRegularFile& File, const std::string& FileName)
{
    try {
        if (File.Info.st_size > MaxPictureFileBytes)
            throw EFOpenError::Of(FileName, "The file is larger than " + std::to_string(MaxPictureFileBytes) + " bytes.");
        // Reading starts at the file's beginning, wherever earlier use left the descriptor's
        // offset.
        if (::lseek(File.Descriptor.Get(), 0, SEEK_SET) < 0)
            throw std::system_error(errno, std::generic_category());
        // Only the bytes read are ever looked at.
        TPixelMemory Bytes = TPixelMemory::Unset(size_t(File.Info.st_size));
        const size_t Used = ReadFromFile(File, std::as_writable_bytes(std::span(Bytes.Data(), Bytes.Size())));
        CheckUnchanged(File, Used);
        return TStream(std::move(Bytes), Used);
    } catch (const std::system_error& Error) {
        throw EFOpenError::Of(FileName, Error.code().message());
    }
}

void TStream::Seek(size_t Position)
{
    if (Position > FBytes.size())
        throw EReadError();
    FPos = Position;
}

void TStream::Skip(size_t Count)
{
    // Comparing with Remaining() instead of adding Count to FPos cannot overflow: a Count near
    // SIZE_MAX is refused.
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
    // With 3 bytes left and Count 10, it copies 3 and gives 3; at the end N is 0 and nothing
    // moves.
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
