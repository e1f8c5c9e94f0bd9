// The body shared by the fuzzers: the input becomes a file with the given
// extension, which is loaded as the window loads a selected file, turned into
// the engine's buffer and written back as BMP. Every failure must be an error
// with a message; nothing may crash, leak or hang.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pictures/bitmap_rows.h"
#include "pictures/picture.h"
#include "pixel/fast_bmp.h"

namespace {

// Pictures larger than this are only loaded: turning them into 24-bit
// buffers would test the memory limit, not the readers.
constexpr int64_t MaxConvertedPixels = int64_t(1) << 22;

std::string FuzzFile(const char* Extension)
{
    std::string Name = "/tmp/kelvane-fuzz-XXXXXX." + std::string(Extension);
    const int Fd = mkstemps(Name.data(), int(std::string(Extension).size()) + 1);
    if (Fd < 0)
        std::abort();
    close(Fd);
    return Name;
}

void LoadFile(const char* Extension, const uint8_t* Data, size_t Size)
{
    static const std::string Name = FuzzFile(Extension);
    std::FILE* File = std::fopen(Name.c_str(), "wb");
    if (!File || std::fwrite(Data, 1, Size, File) != Size || std::fclose(File) != 0)
        std::abort();
    TPicture Picture;
    try {
        LoadPictureFile(Picture, Name);
        const TBitmap& Bitmap = Picture.Bitmap();
        if (int64_t(Bitmap.Width()) * Bitmap.Height() <= MaxConvertedPixels) {
            TFastBmp::CreateFromBitmap(TBitmapRows(Bitmap));
            Bitmap.SaveToBytes();
        }
    } catch (const EError&) {
    }
}

}  // namespace
