/*
 * Moves whole files to and from byte vectors for tests that build or compare files byte by byte;
 * failing to open or write raises std::runtime_error naming the file.
 */
#include "tests/support/file_bytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::vector<uint8_t> ReadBytes(const std::filesystem::path& File)
{
    std::ifstream In(File, std::ios::binary);
    if (!In)
        throw std::runtime_error("cannot read " + File.string());
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(In), {});
}

void WriteBytes(const std::filesystem::path& File, const std::vector<uint8_t>& Bytes)
{
    std::ofstream Out(File, std::ios::binary);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
    // Checked after writing, so both a file that failed to open and a write that failed raise
    // here.
    if (!Out)
        throw std::runtime_error("cannot write " + File.string());
}

std::vector<uint8_t> BytesOf(std::string_view Text)
{
    return std::vector<uint8_t>(Text.begin(), Text.end());
}
