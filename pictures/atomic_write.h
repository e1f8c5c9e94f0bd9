// Writing a picture file so that it is either complete or not there at all.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Replaces FileName with Bytes in one step (ReplaceFileAtomically), the file
// readable as a newly created one. On failure whatever stood at FileName
// stays, and EFCreateError "Cannot create file "%s". %s" is raised with
// FileName and the system's text; it carries the std::system_error of the
// failed step nested, for a caller that reports the cause in its own words.
void WriteFileAtomically(const std::string& FileName, std::span<const uint8_t> Bytes);
