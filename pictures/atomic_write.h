// Writing a whole file so that it is either complete or not there at all.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Writes Bytes to a temporary file in the folder of FileName, flushes it and
// renames it over FileName only once every byte is written. On failure the
// temporary is removed, whatever stood at FileName stays, and EFCreateError
// "Cannot create file "%s". %s" is raised with FileName and the system's text.
void WriteFileAtomically(const std::string& FileName, std::span<const uint8_t> Bytes);
