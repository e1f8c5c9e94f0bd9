#include "pictures/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pictures/errors.h"

namespace {

[[noreturn]] void CannotCreate(const std::string& FileName, int Error)
{
    throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(Error));
}

// Writes every byte to Fd and flushes it to the disk; gives 0 or the errno.
int WriteAll(int Fd, std::span<const uint8_t> Bytes)
{
    size_t Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t N = ::write(Fd, Bytes.data() + Done, Bytes.size() - Done);
        if (N < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        Done += size_t(N);
    }
    return ::fsync(Fd) == 0 ? 0 : errno;
}

}  // namespace

void WriteFileAtomically(const std::string& FileName, std::span<const uint8_t> Bytes)
{
    // The temporary lies in the target's folder so that the rename stays on
    // one file system and replaces the target in one step.
    std::string Temporary = FileName + ".XXXXXX";
    const int Fd = ::mkstemp(Temporary.data());
    if (Fd < 0)
        CannotCreate(FileName, errno);
    int Error = WriteAll(Fd, Bytes);
    // mkstemp makes the file readable by its owner only; give it the
    // permissions a newly created file would get.
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    if (Error == 0 && ::fchmod(Fd, 0666 & ~Mask) != 0)
        Error = errno;
    if (::close(Fd) != 0 && Error == 0)
        Error = errno;
    if (Error == 0 && std::rename(Temporary.c_str(), FileName.c_str()) != 0)
        Error = errno;
    if (Error != 0) {
        ::unlink(Temporary.c_str());
        CannotCreate(FileName, Error);
    }
}
