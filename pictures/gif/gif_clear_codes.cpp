/*
 * Walks a GIF picture's coded sub-blocks, taking codes low bit first and widening them as the next
 * free code passes each power of two, to find where clear codes pass a limit.
 */
#include "pictures/gif/gif_clear_codes.h"

#include <algorithm>

namespace {

// giflib's largest code and the widest code it reads.
constexpr int MaxCode = 4095;
constexpr int MaxCodeBits = 12;

}  // namespace

size_t ClearCodeStop(std::span<const uint8_t> Bytes, size_t DataStart, int CodeSize, uint64_t MostClearCodes)
{
    const int Clear = 1 << CodeSize;
    const int End = Clear + 1;
    // With CodeSize 8: Clear is 256, End is 257, the first free code is 258, and codes stay 9 bits
    // wide until Next passes 512.
    int Next = End + 1;  // giflib's RunningCode
    int Bits = CodeSize + 1;
    int Limit = 1 << Bits;
    uint64_t Clears = 0;
    uint32_t Held = 0;  // bits read but not yet taken as a code
    int HeldBits = 0;
    for (size_t Block = DataStart; Block < Bytes.size() && Bytes[Block] != 0; Block += 1 + size_t(Bytes[Block])) {
        // A block whose length runs past the end of Bytes is read only up to that end.
        const size_t Stop = std::min(Bytes.size(), Block + 1 + size_t(Bytes[Block]));
        for (size_t At = Block + 1; At < Stop; ++At) {
            Held |= uint32_t(Bytes[At]) << HeldBits;
            HeldBits += 8;
            while (HeldBits >= Bits) {
                const int Code = int(Held & ((1u << Bits) - 1));
                Held >>= Bits;
                HeldBits -= Bits;
                // Width grows before the code is judged; Next stops at 4097 and width stops at 12
                // bits.
                if (Next < MaxCode + 2 && ++Next > Limit && Bits < MaxCodeBits) {
                    Limit <<= 1;
                    ++Bits;
                }
                if (Code == End)
                    return SIZE_MAX;
                if (Code == Clear) {
                    if (++Clears > MostClearCodes)
                        return Block;
                    Next = End + 1;
                    Bits = CodeSize + 1;
                    Limit = 1 << Bits;
                }
            }
        }
    }
    return SIZE_MAX;
}
