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

void PutBigEndian32(std::vector<uint8_t>& Out, size_t At, uint64_t N)
{
    for (int K = 0; K < 4; ++K)
        Out[At + size_t(K)] = uint8_t(N >> (24 - 8 * K));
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

// One resource, by offsets into the resources: where it starts, where its
// 4-byte length and its data lie, and where the next one starts (after the
// padding byte, when there is one).
struct TResource {
    uint64_t Id = 0;
    size_t Start = 0, LengthAt = 0, Data = 0, Length = 0, End = 0;
};

// Calls Visit for each resource of R in turn, as long as Visit returns true;
// whether R is whole resources, followed by zero bytes only, up to where a
// Visit returned false.
template <class TVisit>
bool ForEachResource(std::span<const uint8_t> R, TVisit&& Visit)
{
    size_t P = 0;
    while (P < R.size()) {
        if (R.size() - P < 7 || !IsSignature(R.subspan(P, 4)))
            return OnlyZeros(R.subspan(P));
        TResource Res{.Id = BigEndian(R.subspan(P + 4, 2)), .Start = P};
        // The name's length byte and its bytes, padded to an even count.
        const size_t Name = (size_t(R[P + 6]) + 2) & ~size_t(1);
        P += 6;
        if (R.size() - P < Name + 4)
            return false;
        Res.LengthAt = P + Name;
        const uint64_t Length = BigEndian(R.subspan(Res.LengthAt, 4));
        Res.Data = Res.LengthAt + 4;
        if (Length > R.size() - Res.Data)
            return false;
        Res.Length = size_t(Length);
        // The padding byte may be missing after the last resource.
        Res.End = std::min(R.size(), Res.Data + ((Res.Length + 1) & ~size_t(1)));
        if (!Visit(Res))
            return false;
        P = Res.End;
    }
    return true;
}

// Calls Visit(Start, Record, Number, End) for each dataset of IPTC data in
// turn; whether Data is whole datasets, followed by zero bytes only.
template <class TVisit>
bool ForEachDataset(std::span<const uint8_t> Data, TVisit&& Visit)
{
    size_t P = 0;
    while (P < Data.size()) {
        if (Data[P] != 0x1C)
            return OnlyZeros(Data.subspan(P));
        if (Data.size() - P < 5)
            return false;
        const size_t Start = P;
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
        Visit(Start, Data[Start + 1], Data[Start + 2], P);
    }
    return true;
}

constexpr uint64_t IptcId = 0x0404;
constexpr uint64_t IptcDigestId = 0x0425;

// Whether a dataset of record 2 tells where the photo was taken: the content
// location's code and name, the city, the sub-location, the province or
// state, the country's code and its name.
bool IsLocation(int Record, int Number)
{
    static constexpr std::array<int, 7> Numbers = {26, 27, 90, 92, 95, 100, 101};
    return Record == 2 && std::find(Numbers.begin(), Numbers.end(), Number) != Numbers.end();
}

}  // namespace

bool ArePhotoshopResources(std::span<const uint8_t> Resources)
{
    return ForEachResource(Resources, [&](const TResource& Res) {
        return Res.Id != IptcId ||
               ForEachDataset(Resources.subspan(Res.Data, Res.Length), [](size_t, int, int, size_t) {});
    });
}

std::optional<std::vector<uint8_t>> PhotoshopWithIptc(std::span<const uint8_t> Resources, std::span<const uint8_t> Iptc)
{
    bool HoldsIptc = false;
    size_t End = 0;
    const bool Whole = ForEachResource(Resources, [&](const TResource& Res) {
        HoldsIptc = HoldsIptc || Res.Id == IptcId;
        End = Res.End;
        return Res.Id != IptcId ||
               ForEachDataset(Resources.subspan(Res.Data, Res.Length), [](size_t, int, int, size_t) {});
    });
    if (!Whole)
        return std::nullopt;
    if (HoldsIptc || Iptc.empty())
        return std::vector<uint8_t>(Resources.begin(), Resources.end());
    if (!ForEachDataset(Iptc, [](size_t, int, int, size_t) {}))
        return std::nullopt;
    // After the last resource, padded, and not after the zeros that may
    // follow it.
    std::vector<uint8_t> Out(Resources.begin(), Resources.begin() + ptrdiff_t(End));
    if (Out.size() % 2)
        Out.push_back(0);
    const size_t LengthAt = Out.size() + 8;
    Out.insert(Out.end(), {'8', 'B', 'I', 'M', uint8_t(IptcId >> 8), uint8_t(IptcId), 0, 0, 0, 0, 0, 0});
    PutBigEndian32(Out, LengthAt, Iptc.size());
    Out.insert(Out.end(), Iptc.begin(), Iptc.end());
    if (Out.size() % 2)
        Out.push_back(0);
    return Out;
}

std::optional<std::vector<uint8_t>> PhotoshopWithoutLocation(std::span<const uint8_t> Resources)
{
    std::vector<uint8_t> Out;
    bool Removed = false;
    // Where each digest resource was written, to be taken out again once
    // datasets were removed.
    std::vector<std::pair<size_t, size_t>> Digests;
    const bool Whole = ForEachResource(Resources, [&](const TResource& Res) {
        const std::span<const uint8_t> Bytes = Resources.subspan(Res.Start, Res.End - Res.Start);
        if (Res.Id == IptcDigestId)
            Digests.emplace_back(Out.size(), Bytes.size());
        if (Res.Id != IptcId) {
            Out.insert(Out.end(), Bytes.begin(), Bytes.end());
            return true;
        }
        const size_t Head = Out.size();
        Out.insert(Out.end(), Resources.begin() + long(Res.Start), Resources.begin() + long(Res.Data));
        const std::span<const uint8_t> Data = Resources.subspan(Res.Data, Res.Length);
        size_t Kept = 0, Last = 0;
        const bool Datasets = ForEachDataset(Data, [&](size_t Start, int Record, int Number, size_t End) {
            Last = End;
            if (IsLocation(Record, Number)) {
                Removed = true;
                return;
            }
            Out.insert(Out.end(), Data.begin() + long(Start), Data.begin() + long(End));
            Kept += End - Start;
        });
        if (!Datasets)
            return false;
        // The zero bytes after the datasets stay.
        const size_t Zeros = Res.Length - Last;
        Out.insert(Out.end(), Zeros, 0);
        Kept += Zeros;
        PutBigEndian32(Out, Head + (Res.LengthAt - Res.Start), Kept);
        if (Kept % 2)
            Out.push_back(0);
        return true;
    });
    if (!Whole)
        return std::nullopt;
    if (!Removed)
        return std::vector<uint8_t>(Resources.begin(), Resources.end());
    for (auto D = Digests.rbegin(); D != Digests.rend(); ++D)
        Out.erase(Out.begin() + long(D->first), Out.begin() + long(D->first + D->second));
    return Out;
}
