// TGifBitmap: a bitmap that reads GIF files with giflib. The file's first
// picture becomes an 8-bit palette bitmap of the logical screen's size: its
// colour table, the picture at its offset, and the background colour on
// its transparent pixels and around it. Once read it is a plain TBitmap and
// writes itself as a BMP file. Later pictures (the frames of an animation)
// are counted, never decompressed, and left out with a warning.
#pragma once

#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/picture_extent.h"
#include "pictures/stream.h"

class TFileHead;

class TGifBitmap : public TBitmap {
public:
    // Reads the GIF file in Stream (positioned anywhere). Raises
    // EInvalidGraphic "The GIF data is damaged: ..." for data that is not
    // GIF or that is damaged before the first picture's first row, and
    // EPictureTooLarge before anything is set aside for a picture too large.
    // Damaged or missing data after that gives the rows read so far, the
    // rest in the background colour, with a warning.
    void LoadFromStream(TStream& Stream) override;
    void SetBackground(uint32_t Rgb) override { FBackground = Rgb; }
    std::vector<std::string> Warnings() const override { return FWarnings; }
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TGifBitmap>(*this); }

    // What LoadFromStream would make of the file in Head, from its logical
    // screen and first picture descriptors; raises as LoadFromStream does
    // for headers that are not GIF, damaged or too large.
    static TPictureExtent ReadExtent(const TFileHead& Head);

    // Whether FirstBytes begin with a GIF signature, "GIF87a" or "GIF89a".
    static bool HoldsGif(std::span<const uint8_t> FirstBytes);

private:
    uint32_t FBackground = DefaultBackground;
    std::vector<std::string> FWarnings;
};
