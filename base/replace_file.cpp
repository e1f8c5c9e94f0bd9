#include "base/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "base/file_descriptor.h"

namespace {

[[noreturn]] void Fail(int Error)
{
    throw std::system_error(Error, std::generic_category());
}

// Writes every byte to Fd and flushes it to the disk.
void WriteAll(int Fd, std::span<const std::byte> Bytes)
{
    size_t Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t N = ::write(Fd, Bytes.data() + Done, Bytes.size() - Done);
        if (N < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        Done += size_t(N);
    }
    if (::fsync(Fd) != 0)
        Fail(errno);
}

// mkstemp makes the file readable by its owner only; Default gives it the
// permissions a newly created file would get.
void SetAccess(int Fd, TFileAccess Access)
{
    if (Access == TFileAccess::Owner)
        return;
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    if (::fchmod(Fd, 0666 & ~Mask) != 0)
        Fail(errno);
}

}  // namespace

void ReplaceFileAtomically(const std::string& FileName, std::span<const std::byte> Bytes, TFileAccess Access)
{
    // The temporary lies in the target's folder so that the rename stays on
    // one file system and replaces the target in one step.
    std::string Temporary = FileName + ".XXXXXX";
    TFileDescriptor File(::mkstemp(Temporary.data()));
    if (!File.IsOpen())
        Fail(errno);
    try {
        WriteAll(File.Get(), Bytes);
        SetAccess(File.Get(), Access);
        if (const int Error = File.Close())
            Fail(Error);
        if (std::rename(Temporary.c_str(), FileName.c_str()) != 0)
            Fail(errno);
    } catch (...) {
        ::unlink(Temporary.c_str());
        throw;
    }
}
