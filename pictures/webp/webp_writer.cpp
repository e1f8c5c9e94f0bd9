#include "pictures/webp/webp_writer.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "pictures/atomic_write.h"
#include "pictures/bitmap_rows.h"
#include "pictures/errors.h"
#include "pictures/exif_payload.h"
#include "pixel/errors.h"

namespace {

// libwebp's method (0 fastest .. 6 smallest), measured at quality 90 on
// 1600x1200 photos: 3 is as small and sharp as 4 to 6 (within 3%) in the
// least time of them, half that of 6; 0 to 2 are 2 to 4 times faster but up
// to 18% larger and 0.3 to 0.7 dB worse.
constexpr int Method = 3;

struct TEncoding {
    WebPPicture Picture;
    WebPMemoryWriter Writer;

    TEncoding()
    {
        WebPPictureInit(&Picture);
        WebPMemoryWriterInit(&Writer);
        Picture.writer = WebPMemoryWrite;
        Picture.custom_ptr = &Writer;
    }
    ~TEncoding()
    {
        WebPPictureFree(&Picture);
        WebPMemoryWriterClear(&Writer);
    }
    TEncoding(const TEncoding&) = delete;
    TEncoding& operator=(const TEncoding&) = delete;
};

[[noreturn]] void ThrowEncodingError(WebPEncodingError Error, const TBitmap& Bitmap)
{
    switch (Error) {
    case VP8_ENC_ERROR_OUT_OF_MEMORY:
    case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY:
        throw EOutOfMemory();
    case VP8_ENC_ERROR_PARTITION0_OVERFLOW:
    case VP8_ENC_ERROR_FILE_TOO_BIG:
        throw EInvalidGraphic("A picture of " + std::to_string(Bitmap.Width()) + "x" +
                              std::to_string(Bitmap.Height()) +
                              " pixels is too large to be written as WebP at this quality");
    default:
        throw EInvalidGraphic("The WebP encoder failed (libwebp error " + std::to_string(int(Error)) + ")");
    }
}

// Puts Bitmap's pixels into Picture as B,G,R rows: a 24-bit bitmap's own
// rows, any other format's colours through a copy.
bool ImportPixels(const TBitmap& Bitmap, WebPPicture& Picture)
{
    if (Bitmap.BitsPerPixel() == 24)
        return WebPPictureImportBGR(&Picture, Bitmap.ScanLine(0), Bitmap.RowBytes());
    const TBitmapRows Rows(Bitmap);
    const size_t Stride = size_t(Bitmap.Width()) * sizeof(TPixel);
    std::vector<TPixel> Copy(size_t(Bitmap.Width()) * size_t(Bitmap.Height()));
    for (int Y = 0; Y < Bitmap.Height(); ++Y)
        Rows.ReadRow(Y, Copy.data() + size_t(Y) * size_t(Bitmap.Width()));
    return WebPPictureImportBGR(&Picture, reinterpret_cast<const uint8_t*>(Copy.data()), int(Stride));
}

void CheckMux(WebPMuxError Error)
{
    if (Error == WEBP_MUX_MEMORY_ERROR)
        throw EOutOfMemory();
    if (Error != WEBP_MUX_OK)
        throw EInvalidGraphic("The WebP file's metadata could not be written (libwebpmux error " +
                              std::to_string(int(Error)) + ")");
}

struct TMuxDelete {
    void operator()(WebPMux* Mux) const { WebPMuxDelete(Mux); }
};

// The file of the simple format Picture with the chunks of Metadata a WebP
// file holds (see WriteWebpFile), which make it one of the extended format;
// libwebpmux orders the chunks and sets the header's flags. Nothing is copied
// before the assembly, which copies it all.
std::vector<uint8_t> WithMetadata(std::span<const uint8_t> Picture, const TPictureMetadata& Metadata)
{
    const WebPData Whole{Picture.data(), Picture.size()};
    const std::unique_ptr<WebPMux, TMuxDelete> Mux(WebPMuxCreate(&Whole, 0));
    if (!Mux)
        throw EOutOfMemory();
    const auto Set = [&](const char* Chunk, std::span<const uint8_t> Data) {
        const WebPData Part{Data.data(), Data.size()};
        if (!Data.empty())
            CheckMux(WebPMuxSetChunk(Mux.get(), Chunk, &Part, 0));
    };
    Set("ICCP", Metadata.Icc);
    Set("EXIF", ExifTiffData(Metadata.Exif));
    Set("XMP ", {reinterpret_cast<const uint8_t*>(Metadata.Xmp.data()), Metadata.Xmp.size()});
    WebPData Assembled{};
    const WebPMuxError Error = WebPMuxAssemble(Mux.get(), &Assembled);
    std::vector<uint8_t> Bytes;
    if (Error == WEBP_MUX_OK)
        Bytes.assign(Assembled.bytes, Assembled.bytes + Assembled.size);
    WebPDataClear(&Assembled);
    CheckMux(Error);
    return Bytes;
}

}  // namespace

std::vector<uint8_t> EncodeWebp(const TBitmap& Bitmap, int Quality, const TPictureMetadata& Metadata)
{
    if (Bitmap.Empty())
        throw EInvalidGraphic("There is no picture to write");
    if (Bitmap.Width() > WEBP_MAX_DIMENSION || Bitmap.Height() > WEBP_MAX_DIMENSION)
        throw EInvalidGraphic("A picture of " + std::to_string(Bitmap.Width()) + "x" +
                              std::to_string(Bitmap.Height()) + " pixels cannot be written as WebP, which holds at most " +
                              std::to_string(WEBP_MAX_DIMENSION) + "x" + std::to_string(WEBP_MAX_DIMENSION));
    WebPConfig Config;
    if (!WebPConfigPreset(&Config, WEBP_PRESET_DEFAULT, float(std::clamp(Quality, 1, 100))))
        throw EError("The installed WebP library does not match the one the program was built with");
    Config.method = Method;
    // One thread: the encoder's output then cannot depend on the machine.
    Config.thread_level = 0;
    TEncoding Encoding;
    Encoding.Picture.width = Bitmap.Width();
    Encoding.Picture.height = Bitmap.Height();
    Encoding.Picture.use_argb = 0;  // lossy: the pixels go straight to Y'CbCr
    if (!ImportPixels(Bitmap, Encoding.Picture))
        ThrowEncodingError(Encoding.Picture.error_code, Bitmap);
    if (!WebPEncode(&Config, &Encoding.Picture))
        ThrowEncodingError(Encoding.Picture.error_code, Bitmap);
    const std::span<const uint8_t> Simple{Encoding.Writer.mem, Encoding.Writer.size};
    if (Metadata.Icc.empty() && ExifTiffData(Metadata.Exif).empty() && Metadata.Xmp.empty())
        return std::vector<uint8_t>(Simple.begin(), Simple.end());
    return WithMetadata(Simple, Metadata);
}

void WriteWebpFile(const TBitmap& Bitmap, const std::string& FileName, int Quality, const TPictureMetadata& Metadata)
{
    WriteFileAtomically(FileName, EncodeWebp(Bitmap, Quality, Metadata));
}
