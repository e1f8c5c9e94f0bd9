// TPCXBitmap: a bitmap that reads PCX files of two kinds, 256 colours (8 bits
// in one plane) and 16 colours (1 bit in four planes). It translates the file
// into a BMP file in memory and reads that with the ordinary BMP reader; once
// read it is a plain TBitmap (8 bits with the file's 256 colours, or 4 bits
// with the header's 16) and writes itself as a BMP file.
#pragma once

#include <optional>

#include "pictures/bitmap.h"
#include "pictures/pcx/pcx_header.h"
#include "pictures/picture_extent.h"
#include "pictures/stream.h"

class TPCXBitmap : public TBitmap {
public:
    // Reads the PCX file in Stream (positioned anywhere). A stream whose
    // header is of neither kind goes to the BMP reader from where the header
    // reading left it (byte 70, or the end of a shorter stream): an empty
    // bitmap for a stream of at most 70 bytes, else "Bitmap image is not
    // valid" unless a BMP file begins there.
    void LoadFromStream(TStream& Stream) override;

    // The BMP file of the PCX file in Stream, positioned at 0; nothing when
    // the header is of neither kind (Stream then stands after the header).
    std::optional<TStream> MakeBitmapStream(TStream& Stream);

    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TPCXBitmap>(*this); }

    // What LoadFromStream would make of the file in Head, from its header
    // and its length, reading neither its scan lines nor, for a header of
    // neither kind, more than the BMP reader's headers from byte 70 on.
    static TPictureExtent ReadExtent(const TFileHead& Head);

    // The 70 header bytes most recently read.
    const TPCXHeader& PCXHeader() const { return FPCXHeader; }
    // The kind chosen by the most recent reading.
    bool Is256Colour() const { return FIs256Colour; }

private:
    TPCXHeader FPCXHeader;
    bool FIs256Colour = false;
};
