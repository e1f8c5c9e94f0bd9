#include "tests/support/gif_bytes.h"

#include <algorithm>

namespace gif_bytes {

namespace {

void Append(TBytes& To, const TBytes& From)
{
    To.insert(To.end(), From.begin(), From.end());
}

}  // namespace

void PutWord(TBytes& File, size_t At, unsigned Value)
{
    File[At] = uint8_t(Value);
    File[At + 1] = uint8_t(Value >> 8);
}

TBytes Head(int Width, int Height)
{
    TBytes File = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    PutWord(File, 6, unsigned(Width));
    PutWord(File, 8, unsigned(Height));
    return File;
}

TBytes Descriptor(int Left, int Top, int Width, int Height)
{
    TBytes Bytes = {0x2C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    PutWord(Bytes, 1, unsigned(Left));
    PutWord(Bytes, 3, unsigned(Top));
    PutWord(Bytes, 5, unsigned(Width));
    PutWord(Bytes, 7, unsigned(Height));
    return Bytes;
}

TBytes OnePixelData()
{
    // Codes of 3 bits, the first in the lowest bits: 4 (clear), 0, 5 (end):
    // 0b1'01'000'100.
    return {2, 0x44, 0x01, 0};
}

TBytes ClearCodes(size_t CodedBytes)
{
    // Clear codes (4) of 3 bits repeat every 3 bytes: 8 codes in 24 bits.
    uint32_t Bits = 0;
    for (int I = 0; I < 8; ++I)
        Bits |= 4u << (3 * I);
    TBytes Bytes;
    Bytes.reserve(CodedBytes + CodedBytes / 255 + 1);
    for (size_t Done = 0; Done < CodedBytes;) {
        const size_t Block = std::min<size_t>(255, CodedBytes - Done);
        Bytes.push_back(uint8_t(Block));
        for (size_t I = 0; I < Block; ++I)
            Bytes.push_back(uint8_t(Bits >> (8 * ((Done + I) % 3))));
        Done += Block;
    }
    return Bytes;
}

namespace {

// Codes packed first in the lowest bits, each as wide as the decoder reads
// it: the width grows by one bit when the next free code passes the largest
// the width holds, up to 12 bits.
class TCodeWriter {
public:
    void Put(int Code)
    {
        FBits |= uint64_t(Code) << FCount;
        FCount += FWidth;
        while (FCount >= 8) {
            FData.push_back(uint8_t(FBits));
            FBits >>= 8;
            FCount -= 8;
        }
        if (FNext < 4097 && ++FNext > FLimit && FWidth < 12) {
            FLimit <<= 1;
            ++FWidth;
        }
    }
    // After a clear code the decoder starts over at the least width.
    void Restart()
    {
        FNext = 6;
        FWidth = 3;
        FLimit = 8;
    }
    TBytes Blocks()
    {
        if (FCount > 0)
            FData.push_back(uint8_t(FBits));
        TBytes Out;
        for (size_t At = 0; At < FData.size(); At += 255) {
            const size_t Block = std::min<size_t>(255, FData.size() - At);
            Out.push_back(uint8_t(Block));
            Out.insert(Out.end(), FData.begin() + long(At), FData.begin() + long(At + Block));
        }
        Out.push_back(0);
        return Out;
    }

private:
    TBytes FData;
    uint64_t FBits = 0;
    int FCount = 0;
    int FNext = 6;
    int FWidth = 3;
    int FLimit = 8;
};

}  // namespace

TBytes LongestRuns(uint64_t Pixels)
{
    TCodeWriter Codes;
    Codes.Put(4);
    Codes.Restart();
    Codes.Put(0);
    uint64_t Done = 1;
    // Code C (6 and up) is a run of C - 4 pixels, defined by its own use.
    for (int Code = 6; Code <= 4095 && Done < Pixels; ++Code) {
        Codes.Put(Code);
        Done += uint64_t(Code - 4);
    }
    for (; Done < Pixels; Done += 4091)
        Codes.Put(4095);
    Codes.Put(5);
    return Codes.Blocks();
}

TBytes ClearBeforeEachPixel(uint64_t Pixels)
{
    TCodeWriter Codes;
    for (uint64_t I = 0; I < Pixels; ++I) {
        Codes.Put(4);
        Codes.Restart();
        Codes.Put(0);
    }
    Codes.Put(5);
    return Codes.Blocks();
}

TBytes Frames(int Count)
{
    TBytes File = Head(1, 1);
    for (int I = 0; I < Count; ++I) {
        Append(File, Descriptor(0, 0, 1, 1));
        Append(File, OnePixelData());
    }
    File.push_back(0x3B);
    return File;
}

}  // namespace gif_bytes
