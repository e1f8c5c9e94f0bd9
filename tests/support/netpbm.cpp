/*
 * Reads binary PPM and PGM files into a TNetpbm and writes RGB pixels out as PPM. ReadNetpbm
 * checks the magic number, then takes the width, height and maximum value through HeaderNumber,
 * which advances a position it shares with the caller. It accepts a file only when the bytes left
 * after the header are exactly the samples.
 */
#include "tests/support/netpbm.h"

#include <cctype>
#include <stdexcept>
#include <string>

#include "tests/support/file_bytes.h"

namespace {

// The next header number, passing over white space and comments.
int HeaderNumber(const std::vector<uint8_t>& Bytes, size_t& Pos)
{
    // A comment runs to the end of its line, and that newline is then passed over as white space.
    // Running off the end before a number raises.
    for (;;) {
        if (Pos >= Bytes.size())
            throw std::runtime_error("netpbm header cut short");
        if (Bytes[Pos] == '#') {
            while (Pos < Bytes.size() && Bytes[Pos] != '\n')
                ++Pos;
        } else if (std::isspace(Bytes[Pos])) {
            ++Pos;
        } else {
            break;
        }
    }
    // Any non-digit stops the number, so a header field that starts with some other byte reads as
    // 0.
    int Value = 0;
    while (Pos < Bytes.size() && std::isdigit(Bytes[Pos]))
        Value = Value * 10 + (Bytes[Pos++] - '0');
    return Value;
}

}  // namespace

TNetpbm ReadNetpbm(const std::filesystem::path& File)
{
    const std::vector<uint8_t> Bytes = ReadBytes(File);
    const std::string Name = File.string();
    if (Bytes.size() < 2 || Bytes[0] != 'P' || (Bytes[1] != '6' && Bytes[1] != '5'))
        throw std::runtime_error(Name + " is not a binary PPM or PGM");
    TNetpbm P;
    P.Channels = Bytes[1] == '6' ? 3 : 1;
    size_t Pos = 2;
    P.Width = HeaderNumber(Bytes, Pos);
    P.Height = HeaderNumber(Bytes, Pos);
    if (HeaderNumber(Bytes, Pos) != 255)
        throw std::runtime_error(Name + " does not hold 8-bit samples");
    // Exactly one byte is skipped, because a sample value may itself look like white space.
    ++Pos;  // the one white-space byte before the samples
    const size_t Count = size_t(P.Width) * size_t(P.Height) * size_t(P.Channels);
    if (Pos > Bytes.size() || Bytes.size() - Pos != Count)
        throw std::runtime_error(Name + " has the wrong number of samples");
    P.Samples.assign(Bytes.begin() + std::ptrdiff_t(Pos), Bytes.end());
    return P;
}

std::vector<uint8_t> PpmBytes(int Width, int Height, const std::vector<uint8_t>& Rgb)
{
    const std::string Header = "P6\n" + std::to_string(Width) + " " + std::to_string(Height) + "\n255\n";
    std::vector<uint8_t> Bytes(Header.begin(), Header.end());
    Bytes.insert(Bytes.end(), Rgb.begin(), Rgb.end());
    return Bytes;
}
