#include "pictures/heif/heif_context.h"

#include <libheif/heif.h>

#include <algorithm>
#include <string>

#include "pictures/bitmap.h"
#include "pictures/errors.h"
#include "pictures/heif/heif_brands.h"
#include "pictures/heif/heif_items.h"
#include "pixel/errors.h"
#include "pixel/fast_bmp.h"
#include "pixel/picture_size.h"

namespace {

// The codecs decode whole blocks: HEVC's coding blocks are at most 64 pixels
// square, AV1's superblocks 128, so a decoded picture's sides are its
// declared ones rounded up to at most this.
constexpr int CodedBlock = 128;

// libheif 1.15's size limit is the longest side of any picture in the file,
// checked as the file is read and as each picture is decoded. Read with the side of the largest square 24-bit picture the
// program holds, rows padded to 4 bytes; a longer, narrower picture the
// program could hold is refused with it, as libheif has no limit on pixels.
constexpr int MaxHeifSide = 26754;
static_assert(int64_t(MaxHeifSide) * 3 * MaxHeifSide <= MaxPictureBytes &&
              int64_t(MaxHeifSide + 1) * 3 * (MaxHeifSide + 1) > MaxPictureBytes);

}  // namespace

void ThrowHeifError(const heif_error& Error)
{
    const std::string Words = Error.message ? Error.message : "";
    switch (Error.code) {
    case heif_error_Memory_allocation_error:
        if (Error.subcode == heif_suberror_Security_limit_exceeded)
            throw EPictureTooLarge("The HEIF picture is larger than the program can hold (" + Words + ")");
        throw EOutOfMemory();
    case heif_error_Unsupported_filetype:
        throw EInvalidGraphic("The file is not HEIF data: " + Words);
    case heif_error_Unsupported_feature:
        throw EInvalidGraphic("The HEIF file uses a feature the installed HEIF library cannot decode: " + Words);
    default:
        if (Error.subcode == heif_suberror_End_of_data)
            throw EInvalidGraphic("The HEIF data is damaged: the file ends before its picture does");
        throw EInvalidGraphic("The HEIF data is damaged: " + Words);
    }
}

void THeifFile::TFreeContext::operator()(heif_context* Context) const
{
    heif_context_free(Context);
}

void THeifFile::TReleaseHandle::operator()(heif_image_handle* Handle) const
{
    heif_image_handle_release(Handle);
}

THeifFile::THeifFile(std::span<const uint8_t> Bytes) : FContext(heif_context_alloc())
{
    if (!FContext)
        throw EOutOfMemory();
    if (!BeginsWithFileType(Bytes))
        throw EInvalidGraphic("The file is not HEIF data: it does not begin with a file type (\"ftyp\") box");
    if (const uint32_t Items = CountHeifItems(Bytes); Items > MaxHeifItems)
        throw EInvalidGraphic("The HEIF file holds " + std::to_string(Items) + " items, more than the " +
                              std::to_string(MaxHeifItems) + " a file may hold");
    heif_context_set_maximum_image_size_limit(FContext.get(), MaxHeifSide);
    // Decoding threads are set by the caller before decoding; none until then.
    heif_context_set_max_decoding_threads(FContext.get(), 0);
    const heif_error Read =
        heif_context_read_from_memory_without_copy(FContext.get(), Bytes.data(), Bytes.size(), nullptr);
    if (Read.code != heif_error_Ok)
        ThrowHeifError(Read);
    FPictures = heif_context_get_number_of_top_level_images(FContext.get());
    if (FPictures > MaxHeifPictures)
        throw EInvalidGraphic("The HEIF file holds " + std::to_string(FPictures) + " pictures, more than the " +
                              std::to_string(MaxHeifPictures) + " a file may hold");
    heif_image_handle* Handle = nullptr;
    const heif_error Primary = heif_context_get_primary_image_handle(FContext.get(), &Handle);
    FPrimary.reset(Handle);
    if (Primary.code != heif_error_Ok)
        ThrowHeifError(Primary);
    // The size after the picture's own turn and mirror, as decoded.
    FWidth = heif_image_handle_get_width(FPrimary.get());
    FHeight = heif_image_handle_get_height(FPrimary.get());
    FHasAlpha = heif_image_handle_has_alpha_channel(FPrimary.get()) != 0;
    FBits = std::max(heif_image_handle_get_luma_bits_per_pixel(FPrimary.get()), 8);
    if (FWidth <= 0 || FHeight <= 0)
        throw EInvalidGraphic("The HEIF data is damaged: its picture has no pixels");
    // The picture becomes a 24-bit bitmap, which the engine's buffer then
    // copies. libheif decodes it whole before it crops it: that size too.
    TBitmap::CheckSize(FWidth, FHeight, 24);
    TFastBmp::CheckSize(FWidth, FHeight);
    const int CodedWidth = heif_image_handle_get_ispe_width(FPrimary.get());
    const int CodedHeight = heif_image_handle_get_ispe_height(FPrimary.get());
    TBitmap::CheckSize(CodedWidth, CodedHeight, 24);
    // No picture decoded for the primary one (its tiles, its alpha) may be
    // larger than its coded picture.
    const int Side = std::max({CodedWidth, CodedHeight, FWidth, FHeight});
    heif_context_set_maximum_image_size_limit(FContext.get(), Side + CodedBlock - Side % CodedBlock);
}

uint64_t THeifFile::DecodedBytes() const
{
    const uint64_t Pixels = uint64_t(FWidth) * uint64_t(FHeight);
    const uint64_t Bitmap = uint64_t(PictureSize(FWidth, FHeight, 24).Bytes);
    const uint64_t Sample = FBits > 8 ? 2 : 1;
    // libheif's interleaved picture: 3 or 4 samples per pixel.
    const uint64_t Interleaved = (FHasAlpha ? 4 : 3) * Sample * Pixels;
    // The codec's Y'CbCr planes at 4:2:0, 1.5 samples per pixel, and the
    // alpha picture's plane.
    const uint64_t Planes = (3 * Sample * Pixels + 1) / 2 + (FHasAlpha ? Sample * Pixels : 0);
    return Bitmap + Interleaved + Planes;
}
