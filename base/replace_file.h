// Replacing a whole file in one step, so that it is either complete or not
// there at all.
#pragma once

#include <cstddef>
#include <span>
#include <string>

// Who may read the file once it is replaced.
enum class TFileAccess {
    Owner,    // its owner only
    Default,  // whoever a newly created file lets read it under the umask
};

// Writes Bytes to a temporary file beside FileName, flushes it to the disk
// and renames it over FileName only once every byte is there. On failure the
// temporary is removed, whatever stood at FileName stays, and
// std::system_error is raised with the errno of the step that failed; each
// caller turns that into its own message.
// The temporary is a hidden ".kelvane-XXXXXX" in the same folder, so that any
// name the folder can hold can be written. A write keeps its temporary locked
// (flock) until the rename, and first removes the unlocked temporaries of the
// folder: those of programs killed in the middle of a write, never those of
// writes still going on, in this program or another.
void ReplaceFileAtomically(const std::string& FileName, std::span<const std::byte> Bytes, TFileAccess Access);
