// TBitmap: a picture in the BMP layout - 1, 4, 8, 16, 24 or 32 bits per pixel,
// a colour table, optional colour masks for 16 and 32 bits, the resolution and
// the OS/2 form of the file it was read from. As a graphic it reads and writes
// BMP files, through the BMP codec in pictures/bmp/.
//
// Rows are held top row first, each padded to a multiple of 4 bytes, exactly
// as one BMP row. The bitmap keeps its format through every resize and
// drawing, so a BMP written from it has the format of the file it came from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/graphic.h"
#include "pictures/pixel_memory.h"
#include "pixel/picture_size.h"
#include "pixel/pixel.h"

struct TRGBQuad {
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;
    uint8_t Reserved = 0;

    friend bool operator==(const TRGBQuad&, const TRGBQuad&) = default;
};

// Where red, green and blue lie in a 16- or 32-bit pixel.
struct TColorMasks {
    uint32_t Red = 0;
    uint32_t Green = 0;
    uint32_t Blue = 0;

    friend bool operator==(const TColorMasks&, const TColorMasks&) = default;
};

class TBitmap : public TGraphic {
public:
    static constexpr int MaxColors = 256;

    TBitmap() = default;

    bool Empty() const override { return FWidth == 0 || FHeight == 0; }
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    int BitsPerPixel() const { return FBitsPerPixel; }
    const std::vector<TRGBQuad>& ColorTable() const { return FColorTable; }

    // Gives the bitmap a format: bits per pixel (1, 4, 8, 16, 24 or 32) and
    // a colour table of at most 2^bits entries, at most 256 (for 16, 24 and 32
    // bits it is only kept and written). Drops the masks and sets every pixel to 0 at the
    // current size.
    void SetFormat(int BitsPerPixel, std::vector<TRGBQuad> ColorTable);
    // Replaces the colour table of at most 2^bits entries (at most 256),
    // keeping the format and every pixel: for a reader that learns its
    // table from the pixels it has read.
    void SetColorTable(std::vector<TRGBQuad> ColorTable);

    // The masks of a 16- or 32-bit bitmap. Without carried masks these are
    // the plain ones: 5-5-5 for 16 bits, 8-8-8 for 32 bits.
    bool HasMasks() const { return FHasMasks; }
    TColorMasks Masks() const;
    // Carries Masks (written with the file); only for 16 and 32 bits.
    void SetMasks(const TColorMasks& Masks);

    int32_t XPelsPerMeter() const { return FXPelsPerMeter; }
    int32_t YPelsPerMeter() const { return FYPelsPerMeter; }
    void SetResolution(int32_t XPelsPerMeter, int32_t YPelsPerMeter);
    uint32_t ClrImportant() const { return FClrImportant; }
    void SetClrImportant(uint32_t Count) { FClrImportant = Count; }
    // Read from, and written as, a file with the 12-byte OS/2 header.
    bool OS2Form() const { return FOS2Form; }
    void SetOS2Form(bool OS2Form) { FOS2Form = OS2Form; }

    // Changes the size, keeping the format. The old pixels keep their place
    // from the top-left corner; the area gained is white (the nearest table
    // colour to white for palette bitmaps). Raises EPictureTooLarge when the
    // pixel memory would pass the signed 32-bit range.
    void SetSize(int Width, int Height);
    // As SetSize, handing back the old pixel memory instead of freeing it
    // (none when the size stays as it was).
    TPixelMemory SetSizeReleasing(int Width, int Height);

    // Bytes of one row: bits per pixel x width, rounded up to 32 bits.
    int RowBytes() const { return int(RowBytesFor(FWidth, FBitsPerPixel)); }
    // Row Y, counted from the top: RowBytes() bytes.
    uint8_t* ScanLine(int Y) { return FPixels.Data() + size_t(Y) * size_t(RowBytes()); }
    const uint8_t* ScanLine(int Y) const { return FPixels.Data() + size_t(Y) * size_t(RowBytes()); }

    // Paints the whole bitmap black (the nearest table colour to black for
    // palette bitmaps).
    void FillBlack();

    // Changes the size, keeping the format, with every pixel byte 0. Raises
    // EPictureTooLarge as SetSize does.
    void Allocate(int Width, int Height);
    // As Allocate, for a reader that writes the pixels of every row next:
    // only the bytes after a row's last whole byte of pixels are 0, the rest
    // are left as they come.
    void AllocateUnset(int Width, int Height);
    // Raises EPictureTooLarge when a bitmap of Width x Height pixels of
    // BitsPerPixel bits could not be held (its pixel memory would pass the
    // signed 32-bit range), EError when a side is negative.
    static void CheckSize(int Width, int Height, int BitsPerPixel);

    // Reads the BMP file from the stream's position (DecodeBmp); an empty
    // stream gives an empty bitmap.
    void LoadFromStream(TStream& Stream) override;
    // Writes the BMP file atomically (WriteBmpFile); an empty bitmap writes
    // no file and raises.
    void SaveToFile(const std::string& FileName) const override;
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TBitmap>(*this); }

private:
    // Paints every pixel in the colour of the bitmap's format nearest to Color.
    void Fill(TPixel Color);

    int FWidth = 0;
    int FHeight = 0;
    int FBitsPerPixel = 24;
    std::vector<TRGBQuad> FColorTable;
    bool FHasMasks = false;
    TColorMasks FMasks;
    int32_t FXPelsPerMeter = 0;
    int32_t FYPelsPerMeter = 0;
    uint32_t FClrImportant = 0;
    bool FOS2Form = false;
    TPixelMemory FPixels;
};
