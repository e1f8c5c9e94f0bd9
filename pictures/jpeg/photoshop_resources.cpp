#include "pictures/jpeg/photoshop_resources.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

uint64_t BigEndian(std::span<const uint8_t> Bytes)
{
    uint64_t N = 0;
    for (const uint8_t B : Bytes)
        N = N << 8 | B;
    return N;
}

bool OnlyZeros(std::span<const uint8_t> Bytes)
{
    return std::all_of(Bytes.begin(), Bytes.end(), [](uint8_t B) { return B == 0; });
}

bool IsSignature(std::span<const uint8_t> Bytes)
{
    static constexpr std::array<std::string_view, 5> Known = {"8BIM", "PHUT", "AgHg", "DCSR", "MeSa"};
    return std::any_of(Known.begin(), Known.end(),
                       [&](std::string_view S) { return std::equal(S.begin(), S.end(), Bytes.begin(), Bytes.end()); });
}

bool AreIptcDatasets(std::span<const uint8_t> Data)
{
    size_t P = 0;
    while (P < Data.size()) {
        if (Data[P] != 0x1C)
            return OnlyZeros(Data.subspan(P));
        if (Data.size() - P < 5)
            return false;
        uint64_t Length = BigEndian(Data.subspan(P + 3, 2));
        P += 5;
        if (Length & 0x8000) {
            const size_t Count = Length & 0x7FFF;
            if (Count == 0 || Count > 8 || Data.size() - P < Count)
                return false;
            Length = BigEndian(Data.subspan(P, Count));
            P += Count;
        }
        if (Length > Data.size() - P)
            return false;
        P += size_t(Length);
    }
    return true;
}

}  // namespace

bool ArePhotoshopResources(std::span<const uint8_t> Resources)
{
    const std::span<const uint8_t> R = Resources;
    size_t P = 0;
    while (P < R.size()) {
        if (R.size() - P < 7 || !IsSignature(R.subspan(P, 4)))
            return OnlyZeros(R.subspan(P));
        const uint64_t Id = BigEndian(R.subspan(P + 4, 2));
        // The name's length byte and its bytes, padded to an even count.
        const size_t Name = (size_t(R[P + 6]) + 2) & ~size_t(1);
        P += 6;
        if (R.size() - P < Name + 4)
            return false;
        P += Name;
        const uint64_t Length = BigEndian(R.subspan(P, 4));
        P += 4;
        if (Length > R.size() - P)
            return false;
        if (Id == 0x0404 && !AreIptcDatasets(R.subspan(P, size_t(Length))))
            return false;
        // The padding byte may be missing after the last resource.
        P = std::min(R.size(), P + size_t((Length + 1) & ~uint64_t(1)));
    }
    return true;
}
