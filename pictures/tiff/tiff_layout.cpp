#include "pictures/tiff/tiff_layout.h"

#include <algorithm>
#include <climits>

#include "pictures/bitmap.h"
#include "pictures/errors.h"
#include "pictures/tiff/tiff_session.h"
#include "pixel/fast_bmp.h"
#include "pixel/picture_size.h"

namespace {

// The colour samples before any extra ones.
int ColourSamples(TTiffKind Kind)
{
    switch (Kind) {
    case TTiffKind::Rgb:
        return 3;
    case TTiffKind::Cmyk:
        return 4;
    default:
        return 1;
    }
}

// The kind read by the program's own conversion, or Rgba.
TTiffKind KindOf(uint16_t Photometric, uint16_t InkSet, int Bits, int Samples)
{
    const bool Whole = Bits == 8 || Bits == 16;
    switch (Photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
        return Whole ? TTiffKind::Gray : TTiffKind::Rgba;
    case PHOTOMETRIC_PALETTE:
        return Samples == 1 && (Bits == 1 || Bits == 2 || Bits == 4 || Bits == 8) ? TTiffKind::Palette
                                                                                  : TTiffKind::Rgba;
    case PHOTOMETRIC_RGB:
        return Whole && Samples >= 3 ? TTiffKind::Rgb : TTiffKind::Rgba;
    case PHOTOMETRIC_SEPARATED:
        return Whole && Samples >= 4 && InkSet == INKSET_CMYK ? TTiffKind::Cmyk : TTiffKind::Rgba;
    default:
        return TTiffKind::Rgba;
    }
}

// The first extra sample's meaning, where it is alpha.
TTiffAlpha AlphaOf(TIFF* Tiff)
{
    uint16_t Count = 0;
    uint16_t* Kinds = nullptr;
    if (!TIFFGetField(Tiff, TIFFTAG_EXTRASAMPLES, &Count, &Kinds) || Count == 0)
        return TTiffAlpha::None;
    return Kinds[0] == EXTRASAMPLE_ASSOCALPHA   ? TTiffAlpha::Associated
           : Kinds[0] == EXTRASAMPLE_UNASSALPHA ? TTiffAlpha::Unassociated
                                                : TTiffAlpha::None;
}

// The bytes the working buffers take: the rows of a band of tiles and one
// tile, or one strip decoded whole (which some codecs and the RGBA reader
// do) and the row it is read into. The RGBA reader has a JPEG-compressed
// YCbCr strip decoded to R,G,B, 3 bytes a pixel.
uint64_t WorkingBytes(TIFF* Tiff, const TTiffLayout& L)
{
    if (!L.Tiled) {
        uint32_t RowsPerStrip = 0;
        TIFFGetFieldDefaulted(Tiff, TIFFTAG_ROWSPERSTRIP, &RowsPerStrip);
        const uint64_t Rows = std::min<uint64_t>(RowsPerStrip, uint64_t(L.Height));
        const uint64_t Rgb = L.Kind == TTiffKind::Rgba ? Rows * uint64_t(L.Width) * 3 : 0;
        return std::max<uint64_t>(TIFFStripSize64(Tiff), Rgb) + TIFFScanlineSize64(Tiff);
    }
    uint32_t TileWidth = 0, TileLength = 0;
    TIFFGetField(Tiff, TIFFTAG_TILEWIDTH, &TileWidth);
    TIFFGetField(Tiff, TIFFTAG_TILELENGTH, &TileLength);
    const uint64_t Across = TileWidth ? (uint64_t(L.Width) + TileWidth - 1) / TileWidth : 0;
    return TIFFTileRowSize64(Tiff) * Across * std::min<uint64_t>(TileLength, uint64_t(L.Height)) + TIFFTileSize64(Tiff);
}

}  // namespace

TTiffLayout ReadTiffLayout(const TTiffSession& Session)
{
    TIFF* Tiff = Session.Get();
    uint32_t Width = 0, Height = 0;
    if (!TIFFGetField(Tiff, TIFFTAG_IMAGEWIDTH, &Width) || !TIFFGetField(Tiff, TIFFTAG_IMAGELENGTH, &Height))
        Session.ThrowDamaged("it does not give the picture's width and height");
    if (Width == 0 || Height == 0)
        throw EInvalidGraphic("The TIFF file's picture has no pixels");
    if (Width > uint32_t(INT_MAX) || Height > uint32_t(INT_MAX))
        throw EPictureTooLarge("A picture of " + std::to_string(Width) + "x" + std::to_string(Height) +
                               " pixels is larger than the program can hold");
    uint16_t Bits = 1, Samples = 1, Planar = PLANARCONFIG_CONTIG, Format = SAMPLEFORMAT_UINT;
    uint16_t Photometric = 0, InkSet = INKSET_CMYK, Orientation = ORIENTATION_TOPLEFT;
    uint16_t Compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(Tiff, TIFFTAG_BITSPERSAMPLE, &Bits);
    TIFFGetFieldDefaulted(Tiff, TIFFTAG_SAMPLESPERPIXEL, &Samples);
    TIFFGetFieldDefaulted(Tiff, TIFFTAG_PLANARCONFIG, &Planar);
    TIFFGetFieldDefaulted(Tiff, TIFFTAG_SAMPLEFORMAT, &Format);
    TIFFGetFieldDefaulted(Tiff, TIFFTAG_INKSET, &InkSet);
    TIFFGetFieldDefaulted(Tiff, TIFFTAG_ORIENTATION, &Orientation);
    TIFFGetFieldDefaulted(Tiff, TIFFTAG_COMPRESSION, &Compression);
    const bool HasPhotometric = TIFFGetField(Tiff, TIFFTAG_PHOTOMETRIC, &Photometric);

    TTiffLayout L;
    L.Width = int(Width);
    L.Height = int(Height);
    L.Bits = Bits;
    L.Samples = Samples;
    L.MinIsWhite = Photometric == PHOTOMETRIC_MINISWHITE;
    L.Tiled = TIFFIsTiled(Tiff);
    L.Orientation = Orientation >= 1 && Orientation <= 8 ? Orientation : 1;
    // Only whole unsigned samples, interleaved, are read by the program's
    // own conversion (which copies tiles into rows by whole bytes, so a
    // tile's row must end on a byte); libtiff's RGBA reader takes the
    // others, or refuses them in its words.
    uint32_t TileWidth = 0;
    const bool WholeBytes = !L.Tiled || (TIFFGetField(Tiff, TIFFTAG_TILEWIDTH, &TileWidth) &&
                                         uint64_t(TileWidth) * Bits * Samples % 8 == 0);
    const bool Interleaved = (Planar == PLANARCONFIG_CONTIG || Samples == 1) && WholeBytes;
    L.Kind = HasPhotometric && Interleaved && Format == SAMPLEFORMAT_UINT ? KindOf(Photometric, InkSet, Bits, Samples)
                                                                          : TTiffKind::Rgba;
    if (L.Kind != TTiffKind::Rgba && L.Kind != TTiffKind::Palette && Samples > ColourSamples(L.Kind)) {
        L.Alpha = AlphaOf(Tiff);
        L.AlphaSample = ColourSamples(L.Kind);
    }
    L.BitmapBits =
        L.Kind == TTiffKind::Palette || (L.Kind == TTiffKind::Gray && Bits == 8 && L.Alpha == TTiffAlpha::None) ? 8
                                                                                                                : 24;

    TBitmap::CheckSize(L.Width, L.Height, L.BitmapBits);
    TFastBmp::CheckSize(L.Width, L.Height);
    // The RGBA reader's raster: 4 bytes a pixel.
    if (L.Kind == TTiffKind::Rgba)
        TBitmap::CheckSize(L.Width, L.Height, 32);
    const uint64_t Piece = L.Tiled ? TIFFTileSize64(Tiff) : TIFFStripSize64(Tiff);
    if (Piece == 0 || Piece > uint64_t(MaxPictureBytes))
        Session.ThrowDamaged(std::string("its ") + (L.Tiled ? "tiles" : "strips") +
                             " are larger than any picture the program reads");
    // Uncompressed samples take their own size in the file: a file that
    // claims more cannot hold them.
    const uint64_t Stored = L.Tiled ? uint64_t(TIFFNumberOfTiles(Tiff)) * Piece : TIFFScanlineSize64(Tiff) * Height;
    if (Compression == COMPRESSION_NONE && Stored > Session.Length())
        throw EInvalidGraphic("The TIFF data is damaged: its uncompressed picture takes " + std::to_string(Stored) +
                              " bytes, more than the file's " + std::to_string(Session.Length()));
    const uint64_t Raster = L.Kind == TTiffKind::Rgba ? 4 * uint64_t(Width) * Height : 0;
    L.DecodedBytes = PictureSize(L.Width, L.Height, L.BitmapBits).Bytes + Raster + WorkingBytes(Tiff, L);
    return L;
}
