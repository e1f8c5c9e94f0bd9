#include "pictures/heif/heif_bitmap.h"

#include <libheif/heif.h>

#include <algorithm>
#include <memory>

#include "pictures/errors.h"
#include "pictures/file_head.h"
#include "pictures/heif/heif_context.h"
#include "pictures/over_background.h"
#include "pictures/stream.h"

namespace {

struct TReleaseImage {
    void operator()(heif_image* Image) const { heif_image_release(Image); }
};
using TImage = std::unique_ptr<heif_image, TReleaseImage>;

// How the decoded samples are laid out: 8-bit R,G,B(,A), or samples of more
// bits in two bytes each, low byte first.
struct TLayout {
    int Channels;  // 3, or 4 with alpha
    bool Deep;
    heif_chroma Chroma() const
    {
        if (Deep)
            return Channels == 4 ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE;
        return Channels == 4 ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
    }
    uint32_t Sample(const uint8_t* Row, int X, int C) const
    {
        const size_t At = size_t(X) * size_t(Channels) + size_t(C);
        return Deep ? uint32_t(Row[2 * At] | Row[2 * At + 1] << 8) : Row[At];
    }
};

// A sample of 0..Max to 8 bits, rounded to the nearest.
uint8_t To8Bits(uint32_t V, uint32_t Max)
{
    return uint8_t((uint64_t(V) * 255 + Max / 2) / Max);
}

// Channel C (0..Max) with alpha A (0..Max) laid over the background's 8-bit
// channel B, to 8 bits, rounded once to the nearest:
// (C·A/Max² + B·(Max − A)/(255·Max))·255. A premultiplied colour holds C·A/Max
// already: C/Max stands for the first term then. At 8 bits with straight alpha
// this is OverBackground, which is used there.
uint8_t Blend(uint32_t C, uint32_t A, uint32_t Max, bool Premultiplied, uint32_t B)
{
    if (Max == 255 && !Premultiplied)
        return OverBackground(C, A, B);
    const uint64_t Scale = uint64_t(Max) * Max;
    const uint64_t Sum = uint64_t(C) * (Premultiplied ? Max : A) * 255 + uint64_t(B) * Max * (Max - A);
    return uint8_t(std::min<uint64_t>((Sum + Scale / 2) / Scale, 255));
}

// Fills Bitmap's B,G,R rows from Image's interleaved samples of Layout.
void CopyInto(TBitmap& Bitmap, const heif_image* Image, TLayout Layout, uint32_t Background)
{
    int Stride = 0;
    const uint8_t* Plane = heif_image_get_plane_readonly(Image, heif_channel_interleaved, &Stride);
    const int Bits = heif_image_get_bits_per_pixel_range(Image, heif_channel_interleaved);
    if (!Plane || Bits < 8 || Bits > 16 || (Bits > 8) != Layout.Deep)
        throw EInvalidGraphic("The HEIF data is damaged: its picture cannot be decoded to R, G, B samples");
    const uint32_t Max = (uint32_t(1) << Bits) - 1;
    const bool Premultiplied = heif_image_is_premultiplied_alpha(const_cast<heif_image*>(Image)) != 0;
    const uint32_t Bg[3] = {(Background >> 16) & 0xFF, (Background >> 8) & 0xFF, Background & 0xFF};
    for (int Y = 0; Y < Bitmap.Height(); ++Y) {
        const uint8_t* Row = Plane + size_t(Y) * size_t(Stride);
        uint8_t* Bgr = Bitmap.ScanLine(Y);
        for (int X = 0; X < Bitmap.Width(); ++X, Bgr += 3)
            for (int C = 0; C < 3; ++C) {
                const uint32_t V = Layout.Sample(Row, X, C);
                Bgr[2 - C] = Layout.Channels == 4 ? Blend(V, Layout.Sample(Row, X, 3), Max, Premultiplied, Bg[C])
                                                  : To8Bits(V, Max);
            }
    }
}

std::string PicturesLeftOut(int Pictures)
{
    const int Left = Pictures - 1;
    return "Only the primary picture of the HEIF file is read; " + std::to_string(Left) +
           (Left == 1 ? " more picture was" : " more pictures were") + " left out";
}

}  // namespace

void THeifBitmap::LoadFromStream(TStream& Stream)
{
    const THeifFile File(Stream.Bytes().subspan(Stream.Position()));
    // 0 decodes the tiles in the calling thread; N > 0 in N threads of libheif's.
    heif_context_set_max_decoding_threads(File.Context(), FThreads > 1 ? FThreads : 0);
    const TLayout Layout{File.HasAlpha() ? 4 : 3, File.Bits() > 8};
    heif_image* Decoded = nullptr;
    // The default options apply the picture's turn, mirror and crop.
    const heif_error Error = heif_decode_image(File.Primary(), &Decoded, heif_colorspace_RGB, Layout.Chroma(), nullptr);
    const TImage Image(Decoded);
    if (Error.code != heif_error_Ok)
        ThrowHeifError(Error);
    if (heif_image_get_width(Image.get(), heif_channel_interleaved) != File.Width() ||
        heif_image_get_height(Image.get(), heif_channel_interleaved) != File.Height())
        throw EInvalidGraphic("The HEIF data is damaged: its picture is not the size its boxes give");
    TBitmap Picture;
    Picture.SetFormat(24, {});
    Picture.AllocateUnset(File.Width(), File.Height());
    CopyInto(Picture, Image.get(), Layout, FBackground);
    std::vector<std::string> Warnings;
    if (File.Pictures() > 1)
        Warnings.push_back(PicturesLeftOut(File.Pictures()));
    Stream.Seek(Stream.Size());
    static_cast<TBitmap&>(*this) = std::move(Picture);
    FWarnings = std::move(Warnings);
}

TPictureExtent THeifBitmap::ReadExtent(const TFileHead& Head)
{
    if (Head.Length() > HeifExtentFileBytes)
        throw EInvalidGraphic("The HEIF file is larger than " + std::to_string(HeifExtentFileBytes >> 20) +
                              " MiB: its size is known only once it is read whole");
    std::vector<uint8_t> Whole(size_t(Head.Length()));
    Whole.resize(Head.Read(0, Whole));
    const THeifFile File(Whole);
    return TPictureExtent{.Width = File.Width(), .Height = File.Height(), .DecodedBytes = File.DecodedBytes()};
}
