#include "pictures/bmp/rle_expand.h"

#include <algorithm>

#include "pixel/pixel.h"

void ExpandRle(std::span<const uint8_t> Data, int BitsPerIndex, const std::vector<TRGBQuad>& Table, bool TopDown,
               TBitmap& Into)
{
    TPixel Palette[256] = {};
    for (size_t I = 0; I < Table.size() && I < 256; ++I)
        Palette[I] = TPixel{Table[I].Blue, Table[I].Green, Table[I].Red};
    const int64_t Width = Into.Width();
    const int64_t Height = Into.Height();
    const bool Nibbles = BitsPerIndex == 4;
    int64_t X = 0;
    int64_t Y = 0;  // counted in the order the rows are coded
    // Index K of a run or literal group; with 4 bits the first is the high nibble.
    auto IndexOf = [Nibbles](const uint8_t* Bytes, int64_t K, bool Run) -> uint8_t {
        if (!Nibbles)
            return Run ? Bytes[0] : Bytes[K];
        const uint8_t Byte = Run ? Bytes[0] : Bytes[K / 2];
        return (K & 1) ? Byte & 0x0F : Byte >> 4;
    };
    // Puts Count indices at (X, Y), keeping only those that fall in the picture.
    auto Put = [&](const uint8_t* Bytes, int64_t Count, bool Run) {
        if (Y < Height && X < Width) {
            TPixel* Row = reinterpret_cast<TPixel*>(Into.ScanLine(int(TopDown ? Y : Height - 1 - Y)));
            const int64_t Visible = std::min(Count, Width - X);
            for (int64_t K = 0; K < Visible; ++K)
                Row[X + K] = Palette[IndexOf(Bytes, K, Run)];
        }
        X += Count;
    };
    size_t P = 0;
    while (Y < Height && Data.size() - P >= 2) {
        const uint8_t Count = Data[P];
        const uint8_t Code = Data[P + 1];
        P += 2;
        if (Count > 0) {
            Put(&Data[P - 1], Count, true);
        } else if (Code == 0) {  // end of line
            X = 0;
            ++Y;
        } else if (Code == 1) {  // end of picture
            break;
        } else if (Code == 2) {  // move right and up
            if (Data.size() - P < 2)
                break;
            X += Data[P];
            Y += Data[P + 1];
            P += 2;
        } else {  // Code indices stored as they are, padded to an even byte count
            const size_t Bytes = Nibbles ? (size_t(Code) + 1) / 2 : Code;
            if (Data.size() - P < Bytes)
                break;
            Put(&Data[P], Code, false);
            P += Bytes + (Bytes & 1);
            P = std::min(P, Data.size());
        }
    }
}
