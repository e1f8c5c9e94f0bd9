/*
 * Registers the gif extension with a TGifBitmap factory, header-only extent reading and signature
 * sniffing.
 */
#include "pictures/gif/gif_bitmap.h"
#include "pictures/picture_formats.h"

void RegisterGifFormat(TPictureFormats& Formats)
{
    Formats.RegisterFileFormat(
        "gif", "GIF Images", [] { return std::unique_ptr<TGraphic>(new TGifBitmap); }, TGifBitmap::ReadExtent, "GIF",
        TGifBitmap::HoldsGif);
}
