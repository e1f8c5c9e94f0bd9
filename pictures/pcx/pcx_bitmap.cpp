#include "pictures/pcx/pcx_bitmap.h"

#include <memory>
#include <vector>

#include "pictures/pcx/pcx_decoder.h"

std::optional<TStream> TPCXBitmap::MakeBitmapStream(TStream& Stream)
{
    uint8_t Raw[TPCXHeader::Bytes] = {};
    Stream.Seek(0);
    Stream.ReadSome(Raw, sizeof Raw);
    FPCXHeader = TPCXHeader::FromBytes(Raw);
    if (FPCXHeader.Manufacturer != 10)
        return std::nullopt;

    std::unique_ptr<TDecoder> Decoder;
    if (FPCXHeader.BitsPerPixel == 8 && FPCXHeader.NPlanes == 1) {
        FIs256Colour = true;
        Decoder = std::make_unique<TDecoder256>();
    } else if (FPCXHeader.BitsPerPixel == 1 && FPCXHeader.NPlanes == 4) {
        FIs256Colour = false;
        Decoder = std::make_unique<TDecoder16>();
    } else {
        return std::nullopt;
    }
    std::vector<uint8_t> Dest;
    Decoder->Decode(Stream, FPCXHeader, Dest);
    return TStream(std::move(Dest));
}

void TPCXBitmap::LoadFromStream(TStream& Stream)
{
    std::optional<TStream> Bitmap = MakeBitmapStream(Stream);
    TBitmap::LoadFromStream(Bitmap ? *Bitmap : Stream);
}
