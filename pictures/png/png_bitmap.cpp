/*
 * Loads PNG data from a stream's remaining bytes into this bitmap, and reports a file's extent
 * from its headers.
 */
#include "pictures/png/png_bitmap.h"

#include "pictures/png/png_reader.h"
#include "pictures/stream.h"

void TPngBitmap::LoadFromStream(TStream& Stream)
{
    const std::span<const uint8_t> Rest = Stream.Bytes().subspan(Stream.Position());
    // Assigns only the TBitmap part, so the background set before loading survives.
    static_cast<TBitmap&>(*this) = DecodePng(Rest, FBackground);
    Stream.Seek(Stream.Size());
}

TPictureExtent TPngBitmap::ReadExtent(const TFileHead& Head)
{
    return ReadPngExtent(Head);
}
