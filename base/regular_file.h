// Opening a file to read it whole, without ever waiting on it: a FIFO, a
// device or a folder found where a file is expected is refused at once, and a
// file that changes while it is read is noticed.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <span>
#include <string>
#include <system_error>

#include "base/file_descriptor.h"

// Why a file that could be opened is still not read.
enum class TFileFault {
    NotRegular = 1,  // "Not a regular file": a FIFO, a device or a socket
    Changed,         // "Changed while it was read"
};

// The error code of Fault; its message is the text above.
std::error_code FileFaultCode(TFileFault Fault);

struct TRegularFile {
    TFileDescriptor Descriptor;
    struct stat Info;  // the file as it was once open; st_size is its size then
};

// Opens FileName for reading. The opening does not wait for a writer, so a
// FIFO is refused like any other file that is not a regular one. Raises
// std::system_error with the errno of the opening (a symbolic link loop, no
// permission, a missing file), EISDIR for a folder, or NotRegular.
TRegularFile OpenRegularFile(const std::string& FileName);

// Reads from the file's current position until Buffer is full or the file
// ends, and gives the number of bytes read; std::system_error on a failed read.
size_t ReadFromFile(const TRegularFile& File, std::span<std::byte> Buffer);

// Raises std::system_error with Changed unless BytesRead is the size the file
// had when opened and its size and modification time are still those: it was
// truncated, grown or written to while it was read.
void CheckUnchanged(const TRegularFile& File, size_t BytesRead);
