// TPicture: the holder of one graphic (none, a bitmap, an empty icon or JPEG
// data), and LoadPictureFile, which turns a picture file into the bitmap the
// picture holds.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/graphic.h"
#include "pictures/icon.h"
#include "pictures/picture_file.h"

class TPicture {
public:
    // The held graphic, or nullptr.
    TGraphic* Graphic() const { return FGraphic.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> Graphic) { FGraphic = std::move(Graphic); }

    // The held graphic if it is a TBitmap (or derives from one); otherwise
    // the held graphic is released and replaced by a new empty bitmap.
    TBitmap& Bitmap();
    // The same for the icon: anything but an icon gives way to a new empty one.
    TIcon& Icon();

    // The held graphic writes itself (a bitmap writes a BMP file). A picture
    // holding no graphic, or an empty one, writes no file and raises an error.
    void SaveToFile(const std::string& FileName) const;

private:
    std::unique_ptr<TGraphic> FGraphic;
};

// Loads one picture file into Picture: afterwards it holds the file's bitmap,
// or an error has been raised. The file is read with the graphic class its
// extension selects (the part after the last "."; any case); the picture
// takes the new graphic only when the whole file was read, and on a failure
// there keeps what it held. A file that gives no bitmap by its extension
// (JPEG files, a 0-byte BMP) is decoded again, from the same bytes, as JPEG;
// when that fails, the picture holds an empty icon. A file that fails so and
// whose first bytes are the data of a format read by its content (a PNG file
// named ".jpg") is read as that format instead, with a warning that says so.
// Transparent pixels are laid over Background (0xRRGGBB); the reader may
// decode with up to DecodingThreads threads (TGraphic::SetDecodingThreads),
// and at a reduced size no smaller than Least (TGraphic::SetLeastSize; a
// JPEG picture so reduced is smaller than the file's claimed extent).
// Gives the reader's
// warnings: damaged data it read past (the picture is kept as far as it was
// read), frames it left out. Raises what opening File raised, EFOpenError
// when it cannot be read, and whatever the reading class raises.
std::vector<std::string> LoadPictureFile(TPicture& Picture, TPictureFile& File,
                                         uint32_t Background = DefaultBackground, int DecodingThreads = 1,
                                         TLeastSize Least = {});
// The same for a file's bytes held in memory, read as a file of Format.
std::vector<std::string> LoadPictureBytes(TPicture& Picture, const TFileFormat& Format, std::span<const uint8_t> Bytes,
                                          uint32_t Background = DefaultBackground, int DecodingThreads = 1,
                                          TLeastSize Least = {});
// The same for the file FileName, opened here.
std::vector<std::string> LoadPictureFile(TPicture& Picture, const std::string& FileName,
                                         uint32_t Background = DefaultBackground);

// The warning of a file read by its content under another format's name:
// "PNG data under a .jpg name; read as PNG".
std::string ReadByContentWarning(const TFileFormat& Named, const TFileFormat& Content);
