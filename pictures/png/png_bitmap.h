// TPngBitmap: a bitmap that reads PNG files (DecodePng); once read it is a
// plain TBitmap (8 bits with the palette or the grays, or 24 bits) and writes
// itself as a BMP file.
#pragma once

#include "pictures/bitmap.h"
#include "pictures/picture_extent.h"

class TPngBitmap : public TBitmap {
public:
    // Reads the PNG file from the stream's position to its end.
    void LoadFromStream(TStream& Stream) override;
    void SetBackground(uint32_t Rgb) override { FBackground = Rgb; }
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TPngBitmap>(*this); }

    // What LoadFromStream would make of the file in Head (ReadPngExtent).
    static TPictureExtent ReadExtent(const TFileHead& Head);

private:
    uint32_t FBackground = DefaultBackground;
};
