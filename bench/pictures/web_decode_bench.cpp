// PNG, WebP, HEIC and TIFF loading of a 12-megapixel photograph: the file's
// bytes in memory to the loaded bitmap, through the program's readers
// (LoadPictureBytes), and for PNG and WebP the libraries' own decoding of the
// same bytes to RGB for comparison. The time per iteration is the time per
// picture; the label gives the picture's size and its file's.
// The photograph is the one the preview benchmarks open (bench_photo.h: a
// picture of the test corpus scaled up to 4000 x 3000 with a fine grain, or
// the first JPEG of the folder KELVANE_BENCH_PHOTOS names), coded here by the
// libraries with their defaults: PNG as 8-bit RGB, WebP lossy at quality 90,
// HEIC by libheif's HEVC encoder at quality 90 (one picture, not tiled, as
// heif-enc writes it), TIFF as 8-bit RGB with LZW in libtiff's default strips.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <libheif/heif.h>
#include <spng.h>
#include <tiffio.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include "bench/support/bench_photo.h"
#include "pictures/bitmap.h"
#include "pictures/bitmap_rows.h"
#include "pictures/picture.h"
#include "pictures/picture_formats.h"
#include "pixel/pixel.h"

namespace {

namespace fs = std::filesystem;

// The photograph as plain interleaved 8-bit RGB, the one input every encoder below takes; a 4000 x
// 3000 picture gives 36,000,000 bytes.
struct TRgb {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Bytes;  // R, G, B, rows top first, no padding
};

// Built once, on the first call, through a function-local static: the bench photo is written to a
// temporary folder and loaded by LoadPictureFile. Each row is then read as TPixel values and
// appended as R, G, B.
const TRgb& Photo()
{
    static const TRgb Rgb = [] {
        const fs::path Folder = fs::temp_directory_path() / "kelvane_web_decode_bench";
        fs::create_directories(Folder);
        TPicture Picture;
        // BenchPhoto returns the written file's path. The folder is removed right after loading,
        // so only the in-memory copy remains.
        LoadPictureFile(Picture, BenchPhoto(Folder, "photo.jpg"));
        fs::remove_all(Folder);
        const TBitmapRows Rows(Picture.Bitmap());
        TRgb Result;
        Result.Width = Picture.Bitmap().Width();
        Result.Height = Picture.Bitmap().Height();
        // Reserving the full size up front keeps the three-byte inserts below from reallocating as
        // the vector grows.
        Result.Bytes.reserve(size_t(Result.Width) * Result.Height * 3);
        // One row buffer, reused for every row.
        std::vector<TPixel> Line(size_t(Result.Width));
        for (int Y = 0; Y < Result.Height; ++Y) {
            Rows.ReadRow(Y, Line.data());
            for (const TPixel& P : Line)
                Result.Bytes.insert(Result.Bytes.end(), {P.R, P.G, P.B});
        }
        return Result;
    }();
    return Rgb;
}

std::vector<uint8_t> EncodePng(const TRgb& Rgb)
{
    // SPNG_ENCODE_TO_BUFFER makes libspng code into memory, so spng_get_png_buffer has a buffer to
    // hand back after finalizing.
    spng_ctx* Context = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(Context, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr Header{};
    Header.width = uint32_t(Rgb.Width);
    Header.height = uint32_t(Rgb.Height);
    Header.bit_depth = 8;
    Header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(Context, &Header);
    // If encoding fails, Error keeps its code and Png stays null; otherwise the buffer is fetched,
    // and that call may set Error in turn.
    int Error = spng_encode_image(Context, Rgb.Bytes.data(), Rgb.Bytes.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t Length = 0;
    void* Png = Error ? nullptr : spng_get_png_buffer(Context, &Length, &Error);
    // The context is freed before the check, so it is released whether or not the encoding failed.
    spng_ctx_free(Context);
    if (!Png)
        throw std::runtime_error(std::string("libspng could not code the photograph: ") + spng_strerror(Error));
    // The PNG bytes are copied into a vector, and the library's buffer is then released with free.
    std::vector<uint8_t> Result(static_cast<uint8_t*>(Png), static_cast<uint8_t*>(Png) + Length);
    std::free(Png);
    return Result;
}

std::vector<uint8_t> EncodeWebp(const TRgb& Rgb)
{
    uint8_t* Webp = nullptr;
    // The row stride is Width * 3 because TRgb rows carry no padding; 90 is the lossy quality. A
    // length of 0 means failure, and then there is no buffer to free.
    const size_t Length = WebPEncodeRGB(Rgb.Bytes.data(), Rgb.Width, Rgb.Height, Rgb.Width * 3, 90, &Webp);
    if (Length == 0)
        throw std::runtime_error("libwebp could not code the photograph");
    std::vector<uint8_t> Result(Webp, Webp + Length);
    WebPFree(Webp);
    return Result;
}

// Turns any libheif error into an exception carrying the library's message, so EncodeHeic can
// release its objects in one catch block.
void CheckHeif(const heif_error& Error)
{
    if (Error.code != heif_error_Ok)
        throw std::runtime_error(std::string("libheif could not code the photograph: ") + Error.message);
}

std::vector<uint8_t> EncodeHeic(const TRgb& Rgb)
{
    heif_context* Context = heif_context_alloc();
    heif_encoder* Encoder = nullptr;
    heif_image* Image = nullptr;
    std::vector<uint8_t> Result;
    // On any failure, the image, encoder and context are released and the exception is rethrown;
    // on success, the same releases follow the try block.
    try {
        CheckHeif(heif_context_get_encoder_for_format(Context, heif_compression_HEVC, &Encoder));
        CheckHeif(heif_encoder_set_lossy_quality(Encoder, 90));
        CheckHeif(heif_image_create(Rgb.Width, Rgb.Height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &Image));
        CheckHeif(heif_image_add_plane(Image, heif_channel_interleaved, Rgb.Width, Rgb.Height, 8));
        int Stride = 0;
        // The plane's stride can be wider than Width * 3, so rows are copied one at a time at
        // Stride offsets rather than in a single block.
        uint8_t* Plane = heif_image_get_plane(Image, heif_channel_interleaved, &Stride);
        for (int Y = 0; Y < Rgb.Height; ++Y)
            std::copy_n(Rgb.Bytes.data() + size_t(Y) * Rgb.Width * 3, size_t(Rgb.Width) * 3,
                        Plane + size_t(Y) * size_t(Stride));
        CheckHeif(heif_context_encode_image(Context, Image, Encoder, nullptr, nullptr));
        // A version-1 writer whose callback appends each chunk libheif hands it to the vector
        // passed as Into, here &Result.
        heif_writer Writer{1, [](heif_context*, const void* Data, size_t Size, void* Into) {
                               auto* Out = static_cast<std::vector<uint8_t>*>(Into);
                               const auto* Bytes = static_cast<const uint8_t*>(Data);
                               Out->insert(Out->end(), Bytes, Bytes + Size);
                               return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
                           }};
        CheckHeif(heif_context_write(Context, &Writer, &Result));
    } catch (...) {
        heif_image_release(Image);
        heif_encoder_release(Encoder);
        heif_context_free(Context);
        throw;
    }
    heif_image_release(Image);
    heif_encoder_release(Encoder);
    heif_context_free(Context);
    return Result;
}

// libtiff writes files, not memory: the TIFF is written into a temporary
// folder and read back.
std::vector<uint8_t> EncodeTiff(const TRgb& Rgb)
{
    // The folder is removed once the file has been read back, before any failure is reported; a
    // failed TIFFOpen throws first.
    const fs::path Folder = fs::temp_directory_path() / "kelvane_web_decode_bench_tiff";
    fs::create_directories(Folder);
    const std::string File = (Folder / "photo.tif").string();
    TIFF* Tiff = TIFFOpen(File.c_str(), "w");
    if (!Tiff)
        throw std::runtime_error("libtiff could not create " + File);
    TIFFSetField(Tiff, TIFFTAG_IMAGEWIDTH, uint32_t(Rgb.Width));
    TIFFSetField(Tiff, TIFFTAG_IMAGELENGTH, uint32_t(Rgb.Height));
    TIFFSetField(Tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(Tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(Tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(Tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(Tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // Passing 0 lets libtiff choose the rows per strip from its own defaults.
    TIFFSetField(Tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(Tiff, 0));
    bool Written = true;
    // Writing stops at the first scanline that does not return 1. The const_cast is needed only
    // because libtiff's signature takes a non-const buffer.
    for (int Y = 0; Y < Rgb.Height && Written; ++Y)
        Written = TIFFWriteScanline(Tiff, const_cast<uint8_t*>(Rgb.Bytes.data()) + size_t(Y) * Rgb.Width * 3,
                                    uint32_t(Y), 0) == 1;
    // The file is closed before it is read back, so every strip has been written out.
    TIFFClose(Tiff);
    std::vector<uint8_t> Result(fs::file_size(File));
    std::FILE* In = std::fopen(File.c_str(), "rb");
    // Written ends true only if every row was written, the file opened, and the whole file was
    // read.
    Written = Written && In && std::fread(Result.data(), 1, Result.size(), In) == Result.size();
    if (In)
        std::fclose(In);
    fs::remove_all(Folder);
    if (!Written)
        throw std::runtime_error("libtiff could not write the photograph");
    return Result;
}

// Each encoded file is made once, on first use. The benchmarks call these before their timed loops
// begin, so encoding never counts toward a decode time.
const std::vector<uint8_t>& PngFile()
{
    static const std::vector<uint8_t> Bytes = EncodePng(Photo());
    return Bytes;
}

const std::vector<uint8_t>& WebpFile()
{
    static const std::vector<uint8_t> Bytes = EncodeWebp(Photo());
    return Bytes;
}

const std::vector<uint8_t>& HeicFile()
{
    static const std::vector<uint8_t> Bytes = EncodeHeic(Photo());
    return Bytes;
}

const std::vector<uint8_t>& TiffFile()
{
    static const std::vector<uint8_t> Bytes = EncodeTiff(Photo());
    return Bytes;
}

// For example, a 4000 x 3000 picture whose file holds 1,650,000 bytes is labelled "4000x3000, 1611
// KiB" (integer division). Items are pixels, so items_per_second reads as pixels per second.
void Describe(benchmark::State& State, const std::vector<uint8_t>& File)
{
    State.SetLabel(std::to_string(Photo().Width) + "x" + std::to_string(Photo().Height) + ", " +
                   std::to_string(File.size() / 1024) + " KiB");
    State.SetItemsProcessed(int64_t(State.iterations()) * Photo().Width * Photo().Height);
}

void LoadThroughReader(benchmark::State& State, const std::string& Extension, const std::vector<uint8_t>& File)
{
    // The reader is looked up by extension. A build without it, or one whose format cannot create
    // a picture, skips the benchmark before the loop instead of failing inside it.
    const TFileFormat* Format = PictureFormats().Find(Extension);
    if (!Format || !Format->Create) {
        State.SkipWithError(("this build reads no ." + Extension + " files").c_str());
        return;
    }
    for (auto _ : State) {
        TPicture Picture;
        // Loading from bytes in memory keeps file reading out of the timing.
        LoadPictureBytes(Picture, *Format, File);
        // Touching the first row keeps the decode from being optimized away.
        benchmark::DoNotOptimize(Picture.Bitmap().ScanLine(0));
    }
    Describe(State, File);
}

void BM_LoadPng(benchmark::State& State)
{
    LoadThroughReader(State, "png", PngFile());
}
BENCHMARK(BM_LoadPng)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadWebp(benchmark::State& State)
{
    LoadThroughReader(State, "webp", WebpFile());
}
BENCHMARK(BM_LoadWebp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadHeic(benchmark::State& State)
{
    LoadThroughReader(State, "heic", HeicFile());
}
BENCHMARK(BM_LoadHeic)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadTiff(benchmark::State& State)
{
    // The lookup goes by "tif", the extension under which the TIFF reader is registered.
    LoadThroughReader(State, "tif", TiffFile());
}
BENCHMARK(BM_LoadTiff)->Unit(benchmark::kMillisecond)->UseRealTime();

// libspng alone: the same bytes to 8-bit RGB.
void BM_SpngDecodeRgb(benchmark::State& State)
{
    const std::vector<uint8_t>& File = PngFile();
    // The buffer is exactly Width * Height * 3 bytes, the size RGB8 output of this picture needs.
    std::vector<uint8_t> Out(Photo().Bytes.size());
    for (auto _ : State) {
        // A fresh decoder context is made each iteration, so context setup is timed along with the
        // decoding. It is freed before the error check, so no context outlives a failed iteration.
        spng_ctx* Context = spng_ctx_new(0);
        spng_set_png_buffer(Context, File.data(), File.size());
        const int Error = spng_decode_image(Context, Out.data(), Out.size(), SPNG_FMT_RGB8, 0);
        spng_ctx_free(Context);
        if (Error) {
            State.SkipWithError(spng_strerror(Error));
            break;
        }
        benchmark::DoNotOptimize(Out.data());
    }
    Describe(State, File);
}
BENCHMARK(BM_SpngDecodeRgb)->Unit(benchmark::kMillisecond)->UseRealTime();

// libwebp alone: the same bytes to RGB.
void BM_WebpDecodeRgb(benchmark::State& State)
{
    const std::vector<uint8_t>& File = WebpFile();
    std::vector<uint8_t> Out(Photo().Bytes.size());
    for (auto _ : State) {
        // The stride is Width * 3 because the output rows are unpadded; a null result means the
        // decode failed, which ends the run with an error.
        if (!WebPDecodeRGBInto(File.data(), File.size(), Out.data(), Out.size(), Photo().Width * 3)) {
            State.SkipWithError("libwebp could not decode the photograph");
            break;
        }
        benchmark::DoNotOptimize(Out.data());
    }
    Describe(State, File);
}
BENCHMARK(BM_WebpDecodeRgb)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
