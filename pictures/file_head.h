// A picture file opened to read its headers: bytes are read where and as far
// as a reader asks for them, never the whole file, so that learning what a
// file claims costs as little as its headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/regular_file.h"

class TFileHead {
public:
    // Opens FileName as OpenRegularFile does, raising its std::system_error.
    explicit TFileHead(const std::string& FileName) : FFile(OpenRegularFile(FileName)) {}

    // The file's length when it was opened.
    uint64_t Length() const { return uint64_t(FFile.Info.st_size); }

    // Reads up to Into.size() bytes from Offset, fewer where the file ends,
    // and gives how many; std::system_error on a failed read.
    size_t Read(uint64_t Offset, std::span<uint8_t> Into) const;

private:
    TRegularFile FFile;
};
