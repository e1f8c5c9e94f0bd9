#include <cstdint>
#include <cstring>
#include <string>

#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/jpeg/jpeg_decompressor.h"

namespace {

// Refuses, before libjpeg sets memory aside for the whole picture, one whose
// bitmap could not be held.
void CheckBitmapSize(const TJpegDecompressor& Decompressor)
{
    TBitmap::CheckSize(Decompressor.Width(), Decompressor.Height(), Decompressor.Gray() ? 8 : 24);
}

std::vector<TRGBQuad> GrayTable(const TJpegDecompressor& Decompressor)
{
    std::vector<TRGBQuad> Table(size_t(Decompressor.ColorCount()));
    for (int I = 0; I < Decompressor.ColorCount(); ++I) {
        const uint8_t V = Decompressor.ColorMapValue(I);
        Table[size_t(I)] = TRGBQuad{V, V, V, 0};
    }
    return Table;
}

// One row of Adobe-inverted CMYK to blue, green, red.
void CmykToBgr(const uint8_t* Cmyk, uint8_t* Bgr, int Width)
{
    for (int X = 0; X < Width; ++X, Cmyk += 4, Bgr += 3) {
        const unsigned K = Cmyk[3];
        // (v + 127) / 255 is v / 255 rounded to nearest: v / 255 is never a tie.
        Bgr[0] = uint8_t((Cmyk[2] * K + 127) / 255);
        Bgr[1] = uint8_t((Cmyk[1] * K + 127) / 255);
        Bgr[2] = uint8_t((Cmyk[0] * K + 127) / 255);
    }
}

// Decoded, whose rows from Done on the decoder never wrote, as a bitmap of
// its format and size with those rows white (as a new bitmap's area is).
TBitmap WithRowsBelowWhite(const TBitmap& Decoded, int Done)
{
    TBitmap Bitmap;
    Bitmap.SetFormat(Decoded.BitsPerPixel(), Decoded.ColorTable());
    Bitmap.SetSize(Decoded.Width(), Decoded.Height());
    for (int Y = 0; Y < Done; ++Y)
        std::memcpy(Bitmap.ScanLine(Y), Decoded.ScanLine(Y), size_t(Decoded.RowBytes()));
    return Bitmap;
}

}  // namespace

int JpegScaleEighths(int Width, int Height, TLeastSize Least)
{
    if (!Least.Any())
        return 8;
    for (int Eighths = 3; Eighths <= 4; ++Eighths) {
        const int64_t W = int64_t(Width) * Eighths;
        const int64_t H = int64_t(Height) * Eighths;
        if (W % 8 == 0 && H % 8 == 0 && W / 8 >= Least.Width && H / 8 >= Least.Height)
            return Eighths;
    }
    return 8;
}

TJpegHeader ReadJpegHeader(std::span<const uint8_t> Data)
{
    TJpegDecompressor Decompressor(Data.data(), Data.size());
    Decompressor.ReadHeader();
    return TJpegHeader{Decompressor.Width(), Decompressor.Height(), Decompressor.Gray(), Decompressor.Arithmetic()};
}

TPictureExtent ReadJpegExtent(const TFileHead& Head)
{
    TJpegDecompressor Decompressor(Head);
    Decompressor.ReadHeader();
    CheckBitmapSize(Decompressor);
    Decompressor.CheckStart();
    return TPictureExtent{Decompressor.Width(), Decompressor.Height(), Decompressor.DecodedBytes()};
}

TBitmap DecodeJpeg(std::span<const uint8_t> Data, std::vector<std::string>* Warnings, TLeastSize Least)
{
    TJpegDecompressor Decompressor(Data.data(), Data.size());
    Decompressor.ReadHeader();
    CheckBitmapSize(Decompressor);
    Decompressor.Start(JpegScaleEighths(Decompressor.Width(), Decompressor.Height(), Least));
    const int Width = Decompressor.OutputWidth();
    const int Height = Decompressor.OutputHeight();

    TBitmap Bitmap;
    const TJpegRows Kind = Decompressor.Rows();
    if (Kind == TJpegRows::GrayIndex)
        Bitmap.SetFormat(8, GrayTable(Decompressor));
    else
        Bitmap.SetFormat(24, {});
    // The decoder writes every row, so the bitmap is neither cleared nor
    // painted first.
    Bitmap.AllocateUnset(Width, Height);

    int Done = 0;
    if (Kind == TJpegRows::Cmyk) {
        std::vector<uint8_t> Line(size_t(Width) * 4);
        uint8_t* const LineRows[1] = {Line.data()};
        for (; Done < Height && Decompressor.ReadRows(LineRows, 1) == 1; ++Done)
            CmykToBgr(Line.data(), Bitmap.ScanLine(Done), Width);
    } else {
        // libjpeg writes straight into the bitmap's rows.
        std::vector<uint8_t*> Rows(static_cast<size_t>(Height));
        for (int Y = 0; Y < Height; ++Y)
            Rows[size_t(Y)] = Bitmap.ScanLine(Y);
        Done = Decompressor.ReadRows(Rows.data(), Height);
    }
    if (Done < Height)
        Bitmap = WithRowsBelowWhite(Bitmap, Done);
    Decompressor.Finish();
    if (Warnings)
        *Warnings = Decompressor.Warnings();
    return Bitmap;
}
