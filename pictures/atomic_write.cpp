#include "pictures/atomic_write.h"

#include <cstring>
#include <system_error>

#include "base/replace_file.h"
#include "pictures/errors.h"

void WriteFileAtomically(const std::string& FileName, std::span<const uint8_t> Bytes)
{
    try {
        ReplaceFileAtomically(FileName, std::as_bytes(Bytes), TFileAccess::Default);
    } catch (const std::system_error& Error) {
        throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(Error.code().value()));
    }
}
