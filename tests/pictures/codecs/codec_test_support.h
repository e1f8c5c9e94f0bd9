// Shared by the codec tests: bitmaps as 24-bit pixel bytes, bitmaps from
// reference pictures, failing files, and the public tools.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/graphic.h"
#include "pictures/picture.h"
#include "tests/support/corpus.h"
#include "tests/support/file_bytes.h"
#include "tests/support/netpbm.h"
#include "tests/support/temp_folder.h"

namespace codec_test {

// The bitmap's pixels as the engine sees them: red, green, blue per pixel,
// top row first, table colours for palette bitmaps.
std::vector<uint8_t> Rgb(const TBitmap& Bitmap);
// Gray samples spread to red, green, blue.
std::vector<uint8_t> GrayToRgb(const std::vector<uint8_t>& Gray);
// A 24-bit bitmap holding a PPM's pixels.
TBitmap BitmapFromPpm(const TNetpbm& Ppm);

// A corpus file loaded as the programs load it, and the warnings loading gave.
struct TLoaded {
    TPicture Picture;
    std::vector<std::string> Warnings;
    const TBitmap& Bitmap() { return Picture.Bitmap(); }
};
TLoaded Load(const std::string& File, uint32_t Background = DefaultBackground);

// A PAM of 8- or 16-bit samples, as ImageMagick writes it.
struct TWidePam {
    int Width = 0, Height = 0;
    int Channels = 0;
    uint32_t Max = 0;
    std::vector<uint32_t> Samples;
};
TWidePam ReadWidePam(const std::string& File);
// A PAM of 8-bit R,G,B,A samples, as `dwebp -pam` and ImageMagick write it.
TNetpbm ReadPam(const std::string& File);

// A corpus file that must fail to load, and the message it must fail with.
struct TFailingFile {
    const char* File;
    const char* Message;
};
// Loads Shown, then each failing file into the same picture: each must raise
// its message and leave the picture holding the graphic shown before.
void ExpectFailuresKeepThePicture(const std::string& Shown, std::initializer_list<TFailingFile> Cases);

// Runs a shell command and gives its exit status.
int RunCommand(const std::string& Command);

}  // namespace codec_test
