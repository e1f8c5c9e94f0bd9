/*
 * Wraps ReplaceFileAtomically and turns its std::system_error into an EFCreateError that names the
 * file and the system's message, with the original error nested inside.
 */
#include "pictures/atomic_write.h"

#include <exception>
#include <system_error>

#include "base/replace_file.h"
#include "pictures/errors.h"

void WriteFileAtomically(const std::string& FileName, std::span<const uint8_t> Bytes)
{
    try {
        ReplaceFileAtomically(FileName, std::as_bytes(Bytes), TFileAccess::Default);
    } catch (const std::system_error& Error) {
        std::throw_with_nested(EFCreateError("Cannot create file \"" + FileName + "\". " + Error.code().message()));
    }
}
