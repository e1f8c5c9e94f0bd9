// Shared by the codec tests: the corpus, reference pixels, and bitmaps as
// 24-bit pixel bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "pictures/bitmap.h"

namespace codec_test {

// A file of the picture corpus, by its path under the corpus folder.
std::string Corpus(const std::string& Path);
std::vector<uint8_t> ReadBytes(const std::string& FileName);
void WriteBytes(const std::string& FileName, const std::vector<uint8_t>& Bytes);

// A binary PPM (P6) or PGM (P5) of 8-bit samples, top row first.
struct TNetpbm {
    int Width = 0;
    int Height = 0;
    int Channels = 0;  // 3 for PPM, 1 for PGM
    std::vector<uint8_t> Samples;
};
TNetpbm ReadNetpbm(const std::string& FileName);
// The same picture as PPM, red, green, blue for every pixel.
std::vector<uint8_t> PpmBytes(int Width, int Height, const std::vector<uint8_t>& Rgb);

// The bitmap's pixels as the engine sees them: red, green, blue per pixel,
// top row first, table colours for palette bitmaps.
std::vector<uint8_t> Rgb(const TBitmap& Bitmap);
// Gray samples spread to red, green, blue.
std::vector<uint8_t> GrayToRgb(const std::vector<uint8_t>& Gray);
// A 24-bit bitmap holding a PPM's pixels.
TBitmap BitmapFromPpm(const TNetpbm& Ppm);

// A corpus file that must fail to load, and the message it must fail with.
struct TFailingFile {
    const char* File;
    const char* Message;
};
// Loads Shown, then each failing file into the same picture: each must raise
// its message and leave the picture holding the graphic shown before.
void ExpectFailuresKeepThePicture(const std::string& Shown, std::initializer_list<TFailingFile> Cases);

// A fresh empty folder, removed with the object.
class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    std::string operator/(const std::string& Name) const { return (FPath / Name).string(); }

private:
    std::filesystem::path FPath;
};

// Runs a shell command and gives its exit status.
int RunCommand(const std::string& Command);

}  // namespace codec_test
