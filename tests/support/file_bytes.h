// Whole files as bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

// Raises std::runtime_error when the file cannot be read.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& File);
// Replaces the file with Bytes; raises std::runtime_error when it cannot be written.
void WriteBytes(const std::filesystem::path& File, const std::vector<uint8_t>& Bytes);
// The bytes of a text, for files written or compared as text.
std::vector<uint8_t> BytesOf(std::string_view Text);
