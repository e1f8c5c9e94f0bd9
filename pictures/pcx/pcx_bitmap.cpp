/*
 * Reads PCX files by picking a decoder from the 70-byte header, decoding the scan lines into an
 * in-memory BMP file and passing that to TBitmap's BMP reader. ReadExtent measures with the same
 * decoder choice, without decoding.
 */
#include "pictures/pcx/pcx_bitmap.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "pictures/bmp/bmp_codec.h"
#include "pictures/file_head.h"
#include "pictures/pcx/pcx_decoder.h"

namespace {

// The decoder of the header's kind; none for a file that is not PCX or is
// of neither kind.
std::unique_ptr<TDecoder> DecoderFor(const TPCXHeader& Header)
{
    // Only a manufacturer byte of 10 counts as PCX, and only two pixel layouts have decoders.
    if (Header.Manufacturer != 10)
        return nullptr;
    if (Header.BitsPerPixel == 8 && Header.NPlanes == 1)
        return std::make_unique<TDecoder256>();
    if (Header.BitsPerPixel == 1 && Header.NPlanes == 4)
        return std::make_unique<TDecoder16>();
    return nullptr;
}

}  // namespace

std::optional<TStream> TPCXBitmap::MakeBitmapStream(TStream& Stream)
{
    // Zero-filled, so bytes a short stream lacks read as zero.
    uint8_t Raw[TPCXHeader::Bytes] = {};
    Stream.Seek(0);
    Stream.ReadSome(Raw, sizeof Raw);
    FPCXHeader = TPCXHeader::FromBytes(Raw);
    const std::unique_ptr<TDecoder> Decoder = DecoderFor(FPCXHeader);
    if (!Decoder)
        return std::nullopt;
    // The decoder's dynamic type is the only record of the kind kept for Is256Colour.
    FIs256Colour = dynamic_cast<TDecoder256*>(Decoder.get()) != nullptr;
    std::vector<uint8_t> Dest;
    Decoder->Decode(Stream, FPCXHeader, Dest);
    return TStream(std::move(Dest));
}

void TPCXBitmap::LoadFromStream(TStream& Stream)
{
    std::optional<TStream> Bitmap = MakeBitmapStream(Stream);
    TBitmap::LoadFromStream(Bitmap ? *Bitmap : Stream);
}

TPictureExtent TPCXBitmap::ReadExtent(const TFileHead& Head)
{
    uint8_t Raw[TPCXHeader::Bytes] = {};
    Head.Read(0, Raw);
    const TPCXHeader Header = TPCXHeader::FromBytes(Raw);
    if (const std::unique_ptr<TDecoder> Decoder = DecoderFor(Header))
        return Decoder->Measure(Header, Head.Length());
    // The min keeps the start within a file shorter than the header, where LoadFromStream's BMP
    // reader would begin.
    return ReadBmpExtent(Head, std::min<uint64_t>(Head.Length(), TPCXHeader::Bytes));
}
