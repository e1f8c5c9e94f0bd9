#include "pictures/png/spng_context.h"

#include <string>

#include "pictures/errors.h"
#include "pictures/pixel_memory.h"
#include "pictures/png/png_reader.h"
#include "pixel/errors.h"

TSpngContext NewSpngContext(int Flags)
{
    TSpngContext Context(spng_ctx_new(Flags));
    if (!Context)
        throw EOutOfMemory();
    return Context;
}

namespace {

// libspng's own limits, set so that it refuses a side no picture of the
// program could have before anything else is looked at: every picture is
// made 24-bit for the engine, whose rows of 3 bytes a pixel (and of at least
// 4 bytes) fit MaxPictureBytes. The area is checked by TBitmap::CheckSize.
constexpr uint32_t MaxWidth = uint32_t(MaxPictureBytes / 3);
constexpr uint32_t MaxHeight = uint32_t(MaxPictureBytes / 4);
// No chunk but the image data's may be larger than 16 MiB, the room a picture
// file has around its pixels (MaxPictureFileBytes); the program uses none
// but the palette, the transparency (at most 768 bytes) and the metadata a
// result takes over. The chunks libspng keeps, metadata and the text it
// inflates, take at most 32 MiB, so a small compressed text chunk cannot
// cost more than that.
constexpr size_t MaxChunkBytes = size_t(16) << 20;
constexpr size_t MaxKeptChunkBytes = size_t(32) << 20;

void Check(int Code)
{
    if (Code != 0)
        ThrowPngReadError(Code);
}

}  // namespace

TSpngContext OpenPngData(std::span<const uint8_t> Bytes)
{
    if (!HoldsPngSignature(Bytes))
        ThrowPngReadError(SPNG_ESIGNATURE);
    // Checksums stay on (libspng's default): a damaged file is refused
    // rather than shown with wrong pixels.
    TSpngContext Context = NewSpngContext(0);
    Check(spng_set_image_limits(Context.get(), MaxWidth, MaxHeight));
    Check(spng_set_chunk_limits(Context.get(), MaxChunkBytes, MaxKeptChunkBytes));
    Check(spng_set_png_buffer(Context.get(), Bytes.data(), Bytes.size()));
    return Context;
}

void ThrowPngReadError(int Code)
{
    switch (Code) {
    case SPNG_EMEM:
        throw EOutOfMemory();
    case SPNG_ESIGNATURE:
        throw EInvalidGraphic("This is not PNG data: it does not begin with the PNG signature");
    case SPNG_EUSER_WIDTH:
    case SPNG_EUSER_HEIGHT:
        throw EPictureTooLarge("The PNG picture is " + std::string(Code == SPNG_EUSER_WIDTH ? "wider" : "taller") +
                               " than any picture the program can hold");
    case SPNG_ECHUNK_LIMITS:
        throw EInvalidGraphic("The PNG file holds more metadata than the program reads");
    case SPNG_IO_EOF:
        throw EInvalidGraphic("The PNG data is damaged: it ends before its picture is complete");
    default:
        throw EInvalidGraphic(std::string("The PNG data is damaged: ") + spng_strerror(Code));
    }
}
