// TWebpBitmap: a bitmap that reads WebP files with libwebp: lossy (VP8),
// lossless (VP8L) and extended (VP8X) ones, with or without alpha, and
// animations, of which it reads the first frame as shown. Once read it is a
// plain 24-bit TBitmap, its transparent pixels laid over the background, and
// writes itself as a BMP file.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/picture_extent.h"

class TFileHead;

class TWebpBitmap : public TBitmap {
public:
    // Reads the WebP file from the stream's position to its end. Raises
    // EInvalidGraphic for data that is not WebP ("The file is not WebP data:
    // ...") or is damaged ("The WebP data is damaged: ..."), EPictureTooLarge
    // for a picture over the program's limits (before any memory is set aside
    // for it). An animation warns how many frames were left out.
    void LoadFromStream(TStream& Stream) override;
    void SetBackground(uint32_t Rgb) override { FBackground = Rgb; }
    std::vector<std::string> Warnings() const override { return FWarnings; }
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TWebpBitmap>(*this); }

    // What LoadFromStream would make of the file in Head, from its first
    // bytes alone; raises what LoadFromStream raises for its headers.
    static TPictureExtent ReadExtent(const TFileHead& Head);

private:
    uint32_t FBackground = DefaultBackground;
    std::vector<std::string> FWarnings;
};
