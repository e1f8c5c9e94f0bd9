// TTiffBitmap: a bitmap that reads the first page of TIFF and BigTIFF files
// with libtiff. An 8-bit gray picture becomes an 8-bit bitmap with the 256
// grays, a palette picture of up to 8 bits an 8-bit bitmap with its colour
// map, every other one a 24-bit bitmap: 16-bit samples rounded to 8 bits,
// CMYK made RGB, alpha laid over the background colour; kinds the program
// does not convert itself (YCbCr, JPEG-compressed, 1-, 2- and 4-bit gray,
// LogLuv...) go through libtiff's RGBA reader. Once read it is a plain
// TBitmap and writes itself as a BMP file.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/picture_extent.h"

class TFileHead;

class TTiffBitmap : public TBitmap {
public:
    // Reads the TIFF file from the stream's position to its end. Raises
    // EInvalidGraphic for data that is not TIFF ("The file is not TIFF data:
    // ...") or is damaged ("The TIFF data is damaged: ..."), EPictureTooLarge
    // for a picture over the program's limits, before any memory is set
    // aside for it. A file of several pages warns how many were left out.
    void LoadFromStream(TStream& Stream) override;
    void SetBackground(uint32_t Rgb) override { FBackground = Rgb; }
    std::vector<std::string> Warnings() const override { return FWarnings; }
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TTiffBitmap>(*this); }

    // What LoadFromStream would make of the file in Head, from its first
    // directory, read where it lies in the file; raises what LoadFromStream
    // raises for that directory. Its Orientation is the first page's
    // Orientation tag (1 when it has none or an unknown value): the reader
    // keeps the rows as stored, never turning or mirroring them.
    static TPictureExtent ReadExtent(const TFileHead& Head);

    // Whether FirstBytes begin as a TIFF or BigTIFF file, in either byte order.
    static bool HoldsTiff(std::span<const uint8_t> FirstBytes);

private:
    uint32_t FBackground = DefaultBackground;
    std::vector<std::string> FWarnings;
};
