#include "base/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "base/file_descriptor.h"

namespace {

// A temporary is named ".kelvane-" and six characters that mkstemp chooses,
// short enough for any target name the folder can hold.
constexpr std::string_view TemporaryPrefix = ".kelvane-";
constexpr size_t TemporaryRandomPart = 6;

[[noreturn]] void Fail(int Error)
{
    throw std::system_error(Error, std::generic_category());
}

bool IsTemporaryName(std::string_view Name)
{
    const auto IsAsciiAlnum = [](char C) {
        return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9');
    };
    return Name.size() == TemporaryPrefix.size() + TemporaryRandomPart && Name.starts_with(TemporaryPrefix) &&
           std::all_of(Name.begin() + TemporaryPrefix.size(), Name.end(), IsAsciiAlnum);
}

// Removes the temporaries in the open Folder that no write holds: each was
// left by a program killed in the middle of a write. A write holds its
// temporary locked from its creation until it is renamed, and creates it only
// while the folder is not being cleared, so a temporary found unlocked here
// is never one that is about to be written.
void RemoveStaleTemporaries(int Folder)
{
    DIR* Entries = ::fdopendir(::dup(Folder));
    if (!Entries)
        return;
    while (const dirent* Entry = ::readdir(Entries)) {
        struct stat Info {};
        if (!IsTemporaryName(Entry->d_name) || ::fstatat(Folder, Entry->d_name, &Info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(Info.st_mode))
            continue;
        const TFileDescriptor Temporary(
            ::openat(Folder, Entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (Temporary.IsOpen() && ::flock(Temporary.Get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(Folder, Entry->d_name, 0);
    }
    ::closedir(Entries);
}

// Creates the temporary named by the pattern Temporary in Folder, locked for
// as long as it stays open. Meanwhile the folder is held: to itself when no
// other write is creating a temporary there, to clear stale ones first, and
// shared otherwise. A folder that cannot be read or locked is not cleared.
TFileDescriptor CreateTemporary(const std::string& Folder, std::string& Temporary)
{
    const TFileDescriptor Held(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!Held.IsOpen() && errno != EACCES)
        Fail(errno);
    if (Held.IsOpen()) {
        if (::flock(Held.Get(), LOCK_EX | LOCK_NB) == 0)
            RemoveStaleTemporaries(Held.Get());
        else
            while (::flock(Held.Get(), LOCK_SH) != 0 && errno == EINTR) {
            }
    }
    TFileDescriptor File(::mkostemp(Temporary.data(), O_CLOEXEC));
    if (!File.IsOpen())
        Fail(errno);
    // Where files cannot be locked, no write can clear the folder either.
    ::flock(File.Get(), LOCK_EX | LOCK_NB);
    return File;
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
    std::filesystem::path Folder = std::filesystem::path(FileName).parent_path();
    if (Folder.empty())
        Folder = ".";
    std::string Temporary = (Folder / TemporaryPrefix).string() + std::string(TemporaryRandomPart, 'X');
    TFileDescriptor File = CreateTemporary(Folder.string(), Temporary);
    try {
        WriteAll(File.Get(), Bytes);
        SetAccess(File.Get(), Access);
        // Renamed while still open, so that the temporary stays locked until
        // it is gone; its bytes are on the disk already, so closing it has
        // nothing left to report.
        if (std::rename(Temporary.c_str(), FileName.c_str()) != 0)
            Fail(errno);
    } catch (...) {
        ::unlink(Temporary.c_str());
        throw;
    }
}
