/*
 * Opens a file to read it whole without blocking on special files, reads it, and checks that it
 * stayed the same. OpenRegularFile keeps the fstat taken at opening in Info. CheckUnchanged
 * compares that against a fresh fstat once ReadFromFile is done. The faults of its own come from a
 * private error category, so they are raised as std::system_error just like errno failures.
 */
#include "base/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

class TFileFaultCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "file"; }
    std::string message(int Fault) const override
    {
        // Any code other than NotRegular reads as Changed; FileFaultCode makes only the two enum
        // values.
        return TFileFault(Fault) == TFileFault::NotRegular ? "Not a regular file" : "Changed while it was read";
    }
};

[[noreturn]] void Fail(int Error)
{
    throw std::system_error(Error, std::generic_category());
}

}  // namespace

std::error_code FileFaultCode(TFileFault Fault)
{
    static const TFileFaultCategory Category;
    return {int(Fault), Category};
}

TRegularFile OpenRegularFile(const std::string& FileName)
{
    // O_NONBLOCK makes opening a FIFO that has no writer return at once instead of waiting. The
    // later fstat then describes the descriptor actually opened.
    TRegularFile File{TFileDescriptor(::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)), {}};
    const int Fd = File.Descriptor.Get();
    if (Fd < 0 || ::fstat(Fd, &File.Info) != 0)
        Fail(errno);
    // A folder gets EISDIR, so its message is the system's usual one rather than NotRegular's.
    if (S_ISDIR(File.Info.st_mode))
        Fail(EISDIR);
    if (!S_ISREG(File.Info.st_mode))
        throw std::system_error(FileFaultCode(TFileFault::NotRegular));
    // Reading then waits for the disk as usual.
    const int Flags = ::fcntl(Fd, F_GETFL);
    if (Flags < 0 || ::fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK) != 0)
        Fail(errno);
    return File;
}

size_t ReadFromFile(const TRegularFile& File, std::span<std::byte> Buffer)
{
    size_t Done = 0;
    while (Done < Buffer.size()) {
        const ssize_t N = ::read(File.Descriptor.Get(), Buffer.data() + Done, Buffer.size() - Done);
        // A zero read is the end of the file, so Done stays below Buffer's size for a smaller
        // file.
        if (N == 0)
            break;
        if (N < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        Done += size_t(N);
    }
    return Done;
}

void CheckUnchanged(const TRegularFile& File, size_t BytesRead)
{
    struct stat Now {};
    if (::fstat(File.Descriptor.Get(), &Now) != 0)
        Fail(errno);
    const struct stat& Then = File.Info;
    // The nanoseconds of the modification time are compared too. A rewrite within the same second
    // that keeps the size is still noticed where the file system records them.
    if (BytesRead != size_t(Then.st_size) || Now.st_size != Then.st_size || Now.st_mtim.tv_sec != Then.st_mtim.tv_sec ||
        Now.st_mtim.tv_nsec != Then.st_mtim.tv_nsec)
        throw std::system_error(FileFaultCode(TFileFault::Changed));
}
