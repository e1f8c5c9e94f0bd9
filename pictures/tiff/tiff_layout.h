// What the first directory of a TIFF file says about its picture, and how
// the program reads it: which pixels it has, the bitmap they become, and
// the memory reading them takes.
#pragma once

#include <cstdint>

class TTiffSession;

// How the samples are read and turned into the bitmap's pixels.
enum class TTiffKind {
    Gray,     // 8 or 16 bits of gray, perhaps with alpha
    Palette,  // indices of 1, 2, 4 or 8 bits into the colour map
    Rgb,      // 8 or 16 bits of red, green, blue, perhaps with alpha
    Cmyk,     // 8 or 16 bits of cyan, magenta, yellow, black, perhaps with alpha
    Rgba,     // anything else, through libtiff's RGBA reader
};

enum class TTiffAlpha { None, Unassociated, Associated };

struct TTiffLayout {
    int Width = 0;
    int Height = 0;
    TTiffKind Kind = TTiffKind::Rgba;
    int Bits = 8;             // bits of one sample
    int Samples = 1;          // samples of one pixel, extra ones included
    bool MinIsWhite = false;  // gray counted from white
    TTiffAlpha Alpha = TTiffAlpha::None;
    int AlphaSample = 0;  // the alpha's place among a pixel's samples
    bool Tiled = false;
    int Orientation = 1;  // the Orientation tag, 1 to 8
    int BitmapBits = 24;  // 8 for gray of 8 bits and palettes
    // Memory reading takes: the bitmap and the working buffers.
    uint64_t DecodedBytes = 0;
};

// The layout of the session's current directory. Raises EPictureTooLarge
// for a picture the program cannot hold and EInvalidGraphic for sizes
// that are missing, or strips and tiles larger than the program reads or,
// uncompressed, than the file, before anything is set aside for pixels.
TTiffLayout ReadTiffLayout(const TTiffSession& Session);
