#include "pictures/jpeg/exif_block.h"

#include <algorithm>
#include <cstring>

#include <libexif/exif-utils.h>

#include "pictures/jpeg/jpeg_metadata.h"
#include "pixel/errors.h"

namespace {

constexpr uint8_t ExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};

// Where the block's TIFF data starts, behind "Exif\0\0"; every offset in it
// counts from there.
constexpr size_t TiffStart = sizeof ExifHeader;

// The block begins with "Exif\0\0" and a TIFF header (byte order, 42, the
// first directory's offset), and its first directory (the entry count, 12
// bytes per entry and the next directory's offset) lies within it.
bool FirstDirectoryFits(std::span<const uint8_t> Exif)
{
    if (Exif.size() < TiffStart + 8 || Exif.size() > MaxExifBytes ||
        !std::equal(std::begin(ExifHeader), std::end(ExifHeader), Exif.begin()))
        return false;
    const std::span<const uint8_t> Tiff = Exif.subspan(TiffStart);
    ExifByteOrder Order;
    if (Tiff[0] == 'I' && Tiff[1] == 'I')
        Order = EXIF_BYTE_ORDER_INTEL;
    else if (Tiff[0] == 'M' && Tiff[1] == 'M')
        Order = EXIF_BYTE_ORDER_MOTOROLA;
    else
        return false;
    if (exif_get_short(Tiff.data() + 2, Order) != 42)
        return false;
    const uint64_t Directory = exif_get_long(Tiff.data() + 4, Order);
    if (Directory < 8 || Directory + 2 > Tiff.size())
        return false;
    const uint64_t Entries = exif_get_short(Tiff.data() + Directory, Order);
    return Directory + 2 + 12 * Entries + 4 <= Tiff.size();
}

// Frees what libexif set aside with Mem.
struct TFreeBytes {
    ExifMem* Mem;
    void operator()(unsigned char* Bytes) const { exif_mem_free(Mem, Bytes); }
};

}  // namespace

void KeepTagsAsFound(ExifData* Data)
{
    // libexif's options are single bits, DONT_CHANGE_MAKER_NOTE the highest.
    constexpr unsigned Every = (unsigned(EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE) << 1) - 1;
    constexpr unsigned Kept = EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS | EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE;
    exif_data_unset_option(Data, ExifDataOption(Every & ~Kept));
}

TExifBlock::TExifBlock(std::span<const uint8_t> Exif) : FMem(exif_mem_new_default())
{
    if (!FMem)
        throw EOutOfMemory();
    FLog.reset(exif_log_new_mem(FMem.get()));
    FData.reset(exif_data_new_mem(FMem.get()));
    if (!FLog || !FData)
        throw EOutOfMemory();
    exif_log_set_func(FLog.get(), Report, this);
    exif_data_log(FData.get(), FLog.get());
    KeepTagsAsFound(FData.get());
    if (Exif.empty())
        return;
    if (!FirstDirectoryFits(Exif)) {
        FDamaged = true;
        return;
    }
    exif_data_load_data(FData.get(), Exif.data(), unsigned(Exif.size()));
    CheckMemory();
    FDamaged = FCorrupt;
}

void TExifBlock::Report(ExifLog*, ExifLogCode Code, const char* Domain, const char*, va_list, void* Self)
{
    auto* Block = static_cast<TExifBlock*>(Self);
    if (Code == EXIF_LOG_CODE_NO_MEMORY)
        Block->FOutOfMemory = true;
    // The block's own structure is read in the domain "ExifData"; maker
    // notes report in domains of their own.
    else if (Code == EXIF_LOG_CODE_CORRUPT_DATA && Domain && std::strcmp(Domain, "ExifData") == 0)
        Block->FCorrupt = true;
}

void TExifBlock::CheckMemory() const
{
    if (FOutOfMemory)
        throw EOutOfMemory();
}

ExifByteOrder TExifBlock::Order() const
{
    return exif_data_get_byte_order(FData.get());
}

ExifEntry* TExifBlock::Entry(ExifIfd Ifd, ExifTag Tag) const
{
    return exif_content_get_entry(FData->ifd[Ifd], Tag);
}

void TExifBlock::SetValue(ExifIfd Ifd, ExifTag Tag, ExifFormat Format, uint32_t Value)
{
    ExifContent* Content = FData->ifd[Ifd];
    if (ExifEntry* Old = exif_content_get_entry(Content, Tag))
        exif_content_remove_entry(Content, Old);
    const unsigned char Size = exif_format_get_size(Format);
    const std::unique_ptr<ExifEntry, decltype(&exif_entry_unref)> New(exif_entry_new_mem(FMem.get()),
                                                                      &exif_entry_unref);
    if (!New)
        throw EOutOfMemory();
    New->data = static_cast<unsigned char*>(exif_mem_alloc(FMem.get(), Size));
    if (!New->data)
        throw EOutOfMemory();
    New->tag = Tag;
    New->format = Format;
    New->components = 1;
    New->size = Size;
    if (Format == EXIF_FORMAT_SHORT)
        exif_set_short(New->data, Order(), ExifShort(Value));
    else
        exif_set_long(New->data, Order(), Value);
    exif_content_add_entry(Content, New.get());
    // libexif adds nothing when it cannot make room, and keeps the old entry
    // when it could not take it out.
    if (exif_content_get_entry(Content, Tag) != New.get())
        throw EOutOfMemory();
}

void TExifBlock::DropThumbnail()
{
    ExifContent* Ifd1 = FData->ifd[EXIF_IFD_1];
    // The last entry each time: libexif then only shrinks its list.
    while (Ifd1->count > 0) {
        const unsigned Before = Ifd1->count;
        exif_content_remove_entry(Ifd1, Ifd1->entries[Before - 1]);
        if (Ifd1->count == Before)
            throw EOutOfMemory();
    }
    exif_mem_free(FMem.get(), FData->data);
    FData->data = nullptr;
    FData->size = 0;
}

std::vector<uint8_t> TExifBlock::Save()
{
    FCorrupt = false;
    unsigned char* Bytes = nullptr;
    unsigned Size = 0;
    exif_data_save_data(FData.get(), &Bytes, &Size);
    const std::unique_ptr<unsigned char, TFreeBytes> Owned(Bytes, TFreeBytes{FMem.get()});
    CheckMemory();
    if (FCorrupt || !Bytes)
        return {};
    return std::vector<uint8_t>(Bytes, Bytes + Size);
}
