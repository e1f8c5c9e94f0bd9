#include "pictures/stream.h"

#include <algorithm>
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

namespace {

[[noreturn]] void CannotOpen(const std::string& FileName, const std::string& Reason)
{
    throw EFOpenError("Cannot open file \"" + FileName + "\". " + Reason);
}

}  // namespace

TStream TStream::FromFile(const std::string& FileName)
{
    try {
        const TRegularFile File = OpenRegularFile(FileName);
        if (File.Info.st_size > MaxPictureFileBytes)
            CannotOpen(FileName, "The file is larger than " + std::to_string(MaxPictureFileBytes) + " bytes.");
        // Only the bytes read are ever looked at.
        TPixelMemory Bytes = TPixelMemory::Unset(size_t(File.Info.st_size));
        const size_t Used = ReadFromFile(File, std::as_writable_bytes(std::span(Bytes.Data(), Bytes.Size())));
        CheckUnchanged(File, Used);
        return TStream(std::move(Bytes), Used);
    } catch (const std::system_error& Error) {
        CannotOpen(FileName, Error.code().message());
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
