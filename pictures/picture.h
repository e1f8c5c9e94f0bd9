// TPicture: the holder of one graphic (none, a bitmap, an empty icon or JPEG
// data), and LoadPictureFile, which turns a picture file into the bitmap the
// picture holds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/graphic.h"
#include "pictures/icon.h"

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

    // Reads FileName with the graphic class its extension selects (the part
    // after the last "."; any case). The picture takes the new graphic only
    // when the whole file was read; on failure it keeps what it held.
    // Raises EInvalidGraphic "Unknown picture file extension (.%s)",
    // EFOpenError, and whatever the reading class raises.
    void LoadFromFile(const std::string& FileName);

    // The held graphic writes itself (a bitmap writes a BMP file). A picture
    // holding no graphic, or an empty one, writes no file and raises an error.
    void SaveToFile(const std::string& FileName) const;

private:
    std::unique_ptr<TGraphic> FGraphic;
};

// Loads one picture file into Picture: afterwards it holds the file's bitmap,
// or an error has been raised. A file that gives no bitmap by its extension
// (JPEG files, a 0-byte BMP) is decoded again as JPEG; when that fails, the
// picture holds an empty icon. Gives the JPEG decoder's warnings about damaged
// data that it read past (the picture is kept as far as it was read); none
// for other files.
std::vector<std::string> LoadPictureFile(TPicture& Picture, const std::string& FileName);
