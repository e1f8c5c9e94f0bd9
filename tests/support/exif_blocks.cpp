#include "tests/support/exif_blocks.h"

#include <cstdlib>
#include <cstring>

#include <libexif/exif-utils.h>

#include "pictures/jpeg/jpeg_codec.h"

TBitmap Tiny(int Width, int Height)
{
    TBitmap B;
    B.SetFormat(24, {});
    B.SetSize(Width, Height);
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < 3 * Width; ++X)
            B.ScanLine(Y)[X] = uint8_t(X * 29 + Y * 71);
    return B;
}

TBytes FakeProfile(size_t Size)
{
    TBytes P(Size);
    for (size_t I = 0; I < Size; ++I)
        P[I] = uint8_t(I * 7 ^ I >> 9);
    return P;
}

namespace {

// Sets Data so that libexif keeps a block's tags as it finds them: of its
// options, only skipping tags it does not know and leaving maker notes alone
// stay as they were; the others would have it add the tags the EXIF standard
// calls mandatory, drop the ones it forbids and change their formats.
void KeepTagsAsFound(ExifData* Data)
{
    // libexif's options are single bits, DONT_CHANGE_MAKER_NOTE the highest.
    constexpr unsigned Every = (unsigned(EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE) << 1) - 1;
    constexpr unsigned Kept = EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS | EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE;
    exif_data_unset_option(Data, ExifDataOption(Every & ~Kept));
}

void Put(ExifData* D, ExifIfd Ifd, ExifTag Tag, ExifFormat Format, const void* Value, unsigned Components)
{
    ExifMem* Mem = exif_mem_new_default();
    ExifEntry* E = exif_entry_new_mem(Mem);
    E->tag = Tag;
    E->format = Format;
    E->components = Components;
    E->size = exif_format_get_size(Format) * Components;
    E->data = static_cast<unsigned char*>(exif_mem_alloc(Mem, E->size));
    std::memcpy(E->data, Value, E->size);
    exif_content_add_entry(D->ifd[Ifd], E);
    exif_entry_unref(E);
    exif_mem_unref(Mem);
}

void PutNumber(ExifData* D, ExifIfd Ifd, ExifTag Tag, ExifFormat Format, uint32_t Value)
{
    unsigned char Bytes[4];
    if (Format == EXIF_FORMAT_SHORT)
        exif_set_short(Bytes, exif_data_get_byte_order(D), ExifShort(Value));
    else
        exif_set_long(Bytes, exif_data_get_byte_order(D), Value);
    Put(D, Ifd, Tag, Format, Bytes, 1);
}

}  // namespace

TBytes MakeExif(const TExifSpec& S)
{
    const TExif D(exif_data_new());
    KeepTagsAsFound(D.get());
    exif_data_set_byte_order(D.get(), S.Order);
    Put(D.get(), EXIF_IFD_0, EXIF_TAG_IMAGE_DESCRIPTION, EXIF_FORMAT_ASCII, S.Description.c_str(),
        unsigned(S.Description.size() + 1));
    if (S.Orientation >= 0)
        PutNumber(D.get(), EXIF_IFD_0, EXIF_TAG_ORIENTATION, EXIF_FORMAT_SHORT, uint32_t(S.Orientation));
    PutNumber(D.get(), EXIF_IFD_0, EXIF_TAG_IMAGE_WIDTH, EXIF_FORMAT_SHORT, 4000);
    PutNumber(D.get(), EXIF_IFD_0, EXIF_TAG_IMAGE_LENGTH, EXIF_FORMAT_LONG, 3000);
    PutNumber(D.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, EXIF_FORMAT_SHORT, 4000);
    PutNumber(D.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION, EXIF_FORMAT_LONG, 3000);
    if (S.Thumbnail) {
        PutNumber(D.get(), EXIF_IFD_1, EXIF_TAG_COMPRESSION, EXIF_FORMAT_SHORT, 6);
        const TBytes Thumb = EncodeJpeg(Tiny(16, 12), 50);
        D->data = static_cast<unsigned char*>(std::malloc(Thumb.size()));
        std::memcpy(D->data, Thumb.data(), Thumb.size());
        D->size = unsigned(Thumb.size());
    }
    unsigned char* Bytes = nullptr;
    unsigned Size = 0;
    exif_data_save_data(D.get(), &Bytes, &Size);
    TBytes Block(Bytes, Bytes + Size);
    std::free(Bytes);
    return Block;
}

TExif Parse(const TBytes& Block)
{
    TExif D(exif_data_new());
    KeepTagsAsFound(D.get());
    exif_data_load_data(D.get(), Block.data(), unsigned(Block.size()));
    return D;
}

// A number tag's format and value; format 0 when it is missing.
std::pair<int, uint32_t> Number(const TExif& D, ExifIfd Ifd, ExifTag Tag)
{
    const ExifEntry* E = exif_content_get_entry(D->ifd[Ifd], Tag);
    if (!E)
        return {0, 0};
    const ExifByteOrder Order = exif_data_get_byte_order(D.get());
    return {E->format, E->format == EXIF_FORMAT_SHORT ? exif_get_short(E->data, Order) : exif_get_long(E->data, Order)};
}

