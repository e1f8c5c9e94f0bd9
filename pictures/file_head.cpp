/*
 * Reads bytes at an offset by moving the file's one descriptor there, then reading.
 */
#include "pictures/file_head.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

size_t TFileHead::Read(uint64_t Offset, std::span<uint8_t> Into) const
{
    // Past the recorded length nothing is read.
    if (Offset >= Length() || Into.empty())
        return 0;
    if (::lseek(FFile.Descriptor.Get(), off_t(Offset), SEEK_SET) < 0)
        throw std::system_error(errno, std::generic_category());
    return ReadFromFile(FFile, std::as_writable_bytes(Into));
}
