// A picture file's headers, read through the file's one opening: bytes are
// read where and as far as a reader asks for them, never the whole file, so
// that learning what a file claims costs as little as its headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/regular_file.h"

class TFileHead {
public:
    // File stays open and unchanged in place while the head is used.
    explicit TFileHead(const TRegularFile& File) : FFile(File) {}

    // The file's length when it was opened.
    uint64_t Length() const { return uint64_t(FFile.Info.st_size); }

    // Reads up to Into.size() bytes from Offset, fewer where the file ends,
    // and gives how many; std::system_error on a failed read.
    size_t Read(uint64_t Offset, std::span<uint8_t> Into) const;

private:
    const TRegularFile& FFile;
};
