// What every reader's fuzzer does with one input, and what the test suite does
// again with every input fuzzing ever found at fault: the bytes are loaded as
// the window loads a selected file with the given extension (from memory, as
// LoadPictureBytes reads them), turned into the engine's buffer and written
// back as BMP; a format with a metadata reader of its own reads their
// metadata too (exercise_format_metadata.h), and JPEG data is decoded at a
// reduced scale too. Every failure must be an error
// with a message; nothing may crash, leak or hang.
#pragma once

#include <cstdint>
#include <string>

#include "fuzz/exercise_format_metadata.h"
#include "pictures/bitmap_rows.h"
#include "pictures/bmp/bmp_codec.h"
#include "pictures/gif/gif_canvas.h"
#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/picture.h"
#include "pictures/picture_formats.h"
#include "pictures/tiff/tiff_layout.h"
#include "pictures/tiff/tiff_session.h"
#include "pixel/fast_bmp.h"

namespace KelvaneFuzz {

// Pictures larger than this are only loaded: turning them into 24-bit
// buffers would test the memory limit, not the readers.
constexpr int64_t MaxConvertedPixels = int64_t(1) << 22;

// A JPEG input may claim far more pixels than a fuzzer can afford to decode
// on every run: an arithmetic-coded one codes a flat picture of any size in a
// handful of bytes, and a Huffman-coded one of a few kilobytes holds a
// megapixel or two. Decoding them tests patience, not the reader, and slows
// fuzzing to a crawl; so inputs whose header claims more than this are left
// out, and the runs go to small pictures, where every path of the reader
// (many scans, damaged data, markers of every kind) is as reachable as in a
// large one. The bounded-cost tests hold large claimed sizes to their cost.
constexpr int64_t MaxDecodedPixels = int64_t(1) << 20;

// The same holds for PNG data, whose image data can code a flat picture of
// any size in a thousandth of its bytes.
inline bool PngClaimsTooMuch(const uint8_t* Data, size_t Size)
{
    // The header chunk's width and height, big-endian, at bytes 16 and 20.
    if (Size < 24)
        return false;
    const auto Field = [&](size_t At) {
        return uint64_t(Data[At]) << 24 | uint64_t(Data[At + 1]) << 16 | uint64_t(Data[At + 2]) << 8 | Data[At + 3];
    };
    // Each field below 2^32: the product fits.
    return Field(16) * Field(20) > uint64_t(MaxDecodedPixels);
}

inline bool JpegClaimsTooMuch(const uint8_t* Data, size_t Size)
{
    try {
        const TJpegHeader Header = ReadJpegHeader({Data, Size});
        return int64_t(Header.Width) * Header.Height > MaxDecodedPixels;
    } catch (const EError&) {
        return false;
    }
}

// So too for GIF inputs whose bitmap, or whose first picture (decoded even
// where it falls outside the bitmap), has more pixels than a converted one:
// the LZW code of a few bytes can give millions of pixels.
inline bool GifClaimsTooMuch(const uint8_t* Data, size_t Size)
{
    try {
        const TGifCanvas Canvas = ReadGifCanvas({Data, Size});
        return int64_t(Canvas.Width) * Canvas.Height > MaxConvertedPixels ||
               int64_t(Canvas.FrameWidth) * Canvas.FrameHeight > MaxConvertedPixels;
    } catch (const EError&) {
        return false;
    }
}

// So too for TIFF data, whose strips can code a flat picture of any size in
// a few bytes; only its first directory is read here.
inline bool TiffClaimsTooMuch(const uint8_t* Data, size_t Size)
{
    try {
        const TTiffSession Session({Data, Size});
        const TTiffLayout Layout = ReadTiffLayout(Session);
        return int64_t(Layout.Width) * Layout.Height > MaxDecodedPixels;
    } catch (const EError&) {
        return false;
    }
}

// Extension: "bmp", "pcx", "jpg", "png", "webp", "gif" or "tif", as the file list would see the
// file. Data of a format read by its content may come under any extension.
inline void ExerciseInput(const std::string& Extension, const uint8_t* Data, size_t Size)
{
    if ((Extension == "jpg" && JpegClaimsTooMuch(Data, Size)) || (Extension == "png" && PngClaimsTooMuch(Data, Size)) ||
        GifClaimsTooMuch(Data, Size) || TiffClaimsTooMuch(Data, Size))
        return;
    ExerciseFormatMetadata(Extension, Data, Size);
    TPicture Picture;
    try {
        LoadPictureBytes(Picture, *PictureFormats().Find(Extension), {Data, Size});
        const TBitmap& Bitmap = Picture.Bitmap();
        if (int64_t(Bitmap.Width()) * Bitmap.Height() <= MaxConvertedPixels) {
            TFastBmp::CreateFromBitmap(TBitmapRows(Bitmap));
            EncodeBmp(Bitmap);
        }
    } catch (const EError&) {
    }
    // JPEG data again at a reduced scale, as --fast-load decodes it: 3/8 when
    // both sides allow it, else 4/8 when they allow that.
    if (Extension == "jpg") {
        TPicture Reduced;
        try {
            LoadPictureBytes(Reduced, *PictureFormats().Find(Extension), {Data, Size}, DefaultBackground, 1,
                             TLeastSize{1, 1});
        } catch (const EError&) {
        }
    }
}

}  // namespace KelvaneFuzz
