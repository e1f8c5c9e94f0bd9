/*
 * Hands out a picture's stored rows one at a time from the top. Strips are read a scanline at a
 * time into a one-row buffer. Tiles are read a whole band across into a band buffer, whose rows
 * Next then returns in turn. Next must be called once per row, in order, because FRow alone says
 * which row comes next.
 */
#include "pictures/tiff/tiff_rows.h"

#include <algorithm>
#include <cstring>

#include "pictures/tiff/tiff_session.h"

TTiffRows::TTiffRows(const TTiffSession& Session, const TTiffLayout& Layout)
    : FSession(Session), FLayout(Layout), FRowBytes(TIFFScanlineSize64(Session.Get()))
{
    TIFF* Tiff = Session.Get();
    if (!Layout.Tiled) {
        FBand = TPixelMemory(size_t(FRowBytes));
        return;
    }
    TIFFGetField(Tiff, TIFFTAG_TILEWIDTH, &FTileWidth);
    TIFFGetField(Tiff, TIFFTAG_TILELENGTH, &FTileLength);
    FTileRowBytes = TIFFTileRowSize64(Tiff);
    if (FTileWidth == 0 || FTileLength == 0 || FTileRowBytes == 0)
        Session.ThrowDamaged("its tiles have no size");
    // The band is no taller than the picture, so a tile longer than the picture sets aside no more
    // than the picture needs.
    const uint64_t Rows = std::min<uint64_t>(FTileLength, uint64_t(Layout.Height));
    FBand = TPixelMemory(size_t(FRowBytes * Rows));
    FTile = TPixelMemory(size_t(TIFFTileSize64(Tiff)));
}

void TTiffRows::ReadBand()
{
    TIFF* Tiff = FSession.Get();
    FBandTop = FRow;
    // The last band may be short: with a height of 100 and tiles 64 rows long, the band at row 64
    // holds 36 rows.
    const uint32_t Rows = std::min<uint32_t>(FTileLength, uint32_t(FLayout.Height) - FRow);
    for (uint64_t X = 0, Column = 0; X < uint64_t(FLayout.Width); X += FTileWidth, ++Column) {
        if (TIFFReadTile(Tiff, FTile.Data(), uint32_t(X), FRow, 0, 0) < 0)
            FSession.ThrowDamaged("a tile cannot be read");
        // The tile's part of each row: a whole tile's row, but for the
        // last tile across, which reaches past the picture's right side.
        const uint64_t At = Column * FTileRowBytes;
        if (At >= FRowBytes)
            break;
        const size_t Bytes = size_t(std::min(FTileRowBytes, FRowBytes - At));
        for (uint32_t Y = 0; Y < Rows; ++Y)
            std::memcpy(FBand.Data() + Y * FRowBytes + At, FTile.Data() + Y * FTileRowBytes, Bytes);
    }
}

const uint8_t* TTiffRows::Next()
{
    const uint32_t Row = FRow;
    if (!FLayout.Tiled) {
        if (TIFFReadScanline(FSession.Get(), FBand.Data(), Row, 0) < 0)
            FSession.ThrowDamaged("row " + std::to_string(Row + 1) + " cannot be read");
        ++FRow;
        return FBand.Data();
    }
    // A row on a tile boundary reads a new band; the rows after it come from the band already
    // read.
    if (Row % FTileLength == 0)
        ReadBand();
    ++FRow;
    return FBand.Data() + (Row - FBandTop) * FRowBytes;
}
