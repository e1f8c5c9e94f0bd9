#include "pictures/webp/webp_bitmap.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <memory>

#include "base/error.h"
#include "pictures/file_head.h"
#include "pictures/over_background.h"
#include "pictures/pixel_memory.h"
#include "pictures/stream.h"
#include "pictures/webp/webp_features.h"

namespace {

// The bytes of a file's start that ReadExtent reads: its headers, and any
// small chunk (a colour profile) before the picture's own header.
constexpr size_t ExtentHeadBytes = 4096;

constexpr char LibraryMismatch[] = "The installed WebP library does not match the one the program was built with";

// Lays Width pixels of B,G,R,A over Background (0xRRGGBB) into B,G,R.
void BlendRow(const uint8_t* Bgra, int Width, uint32_t Background, uint8_t* Bgr)
{
    const unsigned Bg[3] = {Background & 0xFF, (Background >> 8) & 0xFF, (Background >> 16) & 0xFF};
    for (int X = 0; X < Width; ++X, Bgra += 4, Bgr += 3) {
        const unsigned A = Bgra[3];
        for (int C = 0; C < 3; ++C)
            Bgr[C] = OverBackground(Bgra[C], A, Bg[C]);
    }
}

// Fills Bitmap's rows from Height rows of B,G,R,A Stride bytes apart.
void BlendInto(TBitmap& Bitmap, const uint8_t* Bgra, size_t Stride, uint32_t Background)
{
    for (int Y = 0; Y < Bitmap.Height(); ++Y)
        BlendRow(Bgra + size_t(Y) * Stride, Bitmap.Width(), Background, Bitmap.ScanLine(Y));
}

// Decodes the still picture in Bytes into Output, which points at
// memory of the program's; raises for damaged data.
void DecodeInto(std::span<const uint8_t> Bytes, WEBP_CSP_MODE Mode, uint8_t* Output, size_t Stride, int Height)
{
    WebPDecoderConfig Config;
    if (!WebPInitDecoderConfig(&Config))
        throw EError(LibraryMismatch);
    // libwebp's defaults otherwise (fancy upsampling, no dithering), as in
    // its own dwebp: the pixels are the reference decoder's.
    Config.output.colorspace = Mode;
    Config.output.is_external_memory = 1;
    Config.output.u.RGBA.rgba = Output;
    Config.output.u.RGBA.stride = int(Stride);
    Config.output.u.RGBA.size = Stride * size_t(Height);
    const VP8StatusCode Status = WebPDecode(Bytes.data(), Bytes.size(), &Config);
    WebPFreeDecBuffer(&Config.output);
    if (Status != VP8_STATUS_OK)
        ThrowWebpStatus(Status);
}

struct TFreeAnimDecoder {
    void operator()(WebPAnimDecoder* Decoder) const { WebPAnimDecoderDelete(Decoder); }
};

// Composes the first frame of the animation in Bytes on its canvas, as a
// viewer shows it, laid over Background into Bitmap; gives the number of
// frames. Only the first frame is decoded: the demuxer reads the others'
// headers alone.
uint32_t DecodeFirstFrame(std::span<const uint8_t> Bytes, uint32_t Background, TBitmap& Bitmap)
{
    WebPAnimDecoderOptions Options;
    if (!WebPAnimDecoderOptionsInit(&Options))
        throw EError(LibraryMismatch);
    Options.color_mode = MODE_BGRA;
    Options.use_threads = 0;
    const WebPData Data{Bytes.data(), Bytes.size()};
    const std::unique_ptr<WebPAnimDecoder, TFreeAnimDecoder> Decoder(WebPAnimDecoderNew(&Data, &Options));
    if (!Decoder)
        ThrowWebpDamaged("its frames are not laid out as an animation's must be, or the file ends before they do");
    WebPAnimInfo Info;
    if (!WebPAnimDecoderGetInfo(Decoder.get(), &Info) || int(Info.canvas_width) != Bitmap.Width() ||
        int(Info.canvas_height) != Bitmap.Height())
        ThrowWebpDamaged("its canvas is not the size its header gives");
    uint8_t* Canvas = nullptr;
    int Timestamp = 0;
    if (!WebPAnimDecoderGetNext(Decoder.get(), &Canvas, &Timestamp))
        ThrowWebpDamaged("its first frame cannot be decoded");
    BlendInto(Bitmap, Canvas, size_t(Bitmap.Width()) * 4, Background);
    return Info.frame_count;
}

std::string FramesLeftOut(uint32_t Frames)
{
    const uint32_t Left = Frames - 1;
    return "Only the first frame of the animation is read; " + std::to_string(Left) +
           (Left == 1 ? " more frame was" : " more frames were") + " left out";
}

}  // namespace

void TWebpBitmap::LoadFromStream(TStream& Stream)
{
    const std::span<const uint8_t> Bytes = Stream.Bytes().subspan(Stream.Position());
    const TWebpFeatures Features = ReadWebpFeatures(Bytes);
    std::vector<std::string> Warnings;
    TBitmap Picture;
    Picture.SetFormat(24, {});
    Picture.AllocateUnset(Features.Width, Features.Height);
    if (Features.Animated) {
        const uint32_t Frames = DecodeFirstFrame(Bytes, FBackground, Picture);
        if (Frames > 1)
            Warnings.push_back(FramesLeftOut(Frames));
    } else if (Features.HasAlpha) {
        const size_t Stride = size_t(Features.Width) * 4;
        TPixelMemory Bgra = TPixelMemory::Unset(Stride * size_t(Features.Height));
        DecodeInto(Bytes, MODE_BGRA, Bgra.Data(), Stride, Features.Height);
        BlendInto(Picture, Bgra.Data(), Stride, FBackground);
    } else {
        // Rows of B,G,R padded to 4 bytes: the bitmap's own layout.
        DecodeInto(Bytes, MODE_BGR, Picture.ScanLine(0), size_t(Picture.RowBytes()), Features.Height);
    }
    Stream.Seek(Stream.Size());
    static_cast<TBitmap&>(*this) = std::move(Picture);
    FWarnings = std::move(Warnings);
}

TPictureExtent TWebpBitmap::ReadExtent(const TFileHead& Head)
{
    std::vector<uint8_t> First(size_t(std::min<uint64_t>(Head.Length(), ExtentHeadBytes)));
    First.resize(Head.Read(0, First));
    const TWebpFeatures Features = ReadWebpFeatures(First);
    return TPictureExtent{.Width = Features.Width, .Height = Features.Height,
                          .DecodedBytes = WebpDecodedBytes(Features)};
}
