#include "tests/support/heif_files.h"

#include <initializer_list>
#include <string>

namespace {

using TBytes = std::vector<uint8_t>;

void Put(TBytes& Out, uint64_t Value, int Bytes)
{
    for (int I = Bytes - 1; I >= 0; --I)
        Out.push_back(uint8_t(Value >> (8 * I)));
}

// A box of Kind around Body; a full box (Version 0 or more) puts its
// version and no flags first.
TBytes Box(const std::string& Kind, const TBytes& Body, int Version = -1)
{
    TBytes Out;
    Put(Out, Body.size() + 8 + (Version >= 0 ? 4 : 0), 4);
    Out.insert(Out.end(), Kind.begin(), Kind.end());
    if (Version >= 0)
        Put(Out, uint64_t(Version) << 24, 4);
    Out.insert(Out.end(), Body.begin(), Body.end());
    return Out;
}

TBytes Join(std::initializer_list<TBytes> Parts)
{
    TBytes Out;
    for (const TBytes& Part : Parts)
        Out.insert(Out.end(), Part.begin(), Part.end());
    return Out;
}

}  // namespace

std::vector<uint8_t> HeifOfPictures(int Pictures, uint32_t Width, uint32_t Height)
{
    constexpr int Coded = 16;
    const TBytes Ftyp = Box("ftyp", {'h', 'e', 'i', 'c', 0, 0, 0, 0, 'm', 'i', 'f', '1', 'h', 'e', 'i', 'c'});
    const TBytes Hdlr = Box("hdlr", {0, 0, 0, 0, 'p', 'i', 'c', 't', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0);
    const TBytes Pitm = Box("pitm", {0, 1}, 0);
    TBytes Infe, Ipma, Iloc;
    Put(Ipma, uint64_t(Pictures), 4);
    for (int Id = 1; Id <= Pictures; ++Id) {
        // infe version 2: item id, protection index, type, an empty name.
        TBytes Entry;
        Put(Entry, uint64_t(Id), 2);
        Put(Entry, 0, 2);
        Entry.insert(Entry.end(), {'h', 'v', 'c', '1', 0});
        const TBytes Item = Box("infe", Entry, 2);
        Infe.insert(Infe.end(), Item.begin(), Item.end());
        // Every picture has the one ispe and the one hvcC, essential.
        Put(Ipma, uint64_t(Id), 2);
        Ipma.insert(Ipma.end(), {2, 0x81, 0x82});
    }
    TBytes IinfBody;
    Put(IinfBody, uint64_t(Pictures), 2);
    IinfBody.insert(IinfBody.end(), Infe.begin(), Infe.end());
    const TBytes Iinf = Box("iinf", IinfBody, 0);
    TBytes IspeBody;
    Put(IspeBody, Width, 4);
    Put(IspeBody, Height, 4);
    // An HEVC configuration of version 1, Main profile, and no parameter sets.
    TBytes Hvcc = {1, 1, 0x60, 0, 0, 0, 0x90, 0, 0, 0, 0, 0, 90, 0xF0, 0, 0xFC, 0xFD, 0xF8, 0xF8, 0, 0, 0x0F, 0};
    const TBytes Ipco = Join({Box("ispe", IspeBody, 0), Box("hvcC", Hvcc)});
    const TBytes Iprp = Box("iprp", Join({Box("ipco", Ipco), Box("ipma", Ipma, 0)}));
    // iloc version 0, 4-byte offsets and lengths, no base offset: every item
    // points at the same bytes of the mdat box, whose place is known once
    // the iloc box's size is.
    // Its header, sizes and count take 16 bytes, each item 14.
    const size_t IlocBytes = 16 + size_t(Pictures) * 14;
    const size_t MetaBytes = 12 + Hdlr.size() + Pitm.size() + IlocBytes + Iinf.size() + Iprp.size();
    const uint64_t Data = Ftyp.size() + MetaBytes + 8;
    Iloc.insert(Iloc.end(), {0x44, 0x00});
    Put(Iloc, uint64_t(Pictures), 2);
    for (int Id = 1; Id <= Pictures; ++Id) {
        Put(Iloc, uint64_t(Id), 2);
        Put(Iloc, 0, 2);  // data reference: this file
        Put(Iloc, 1, 2);  // one extent
        Put(Iloc, Data, 4);
        Put(Iloc, Coded, 4);
    }
    const TBytes Meta = Box("meta", Join({Hdlr, Pitm, Box("iloc", Iloc, 0), Iinf, Iprp}), 0);
    return Join({Ftyp, Meta, Box("mdat", TBytes(Coded, 0x5A))});
}
