// Small pictures for the engine's tests: built from and read back as rows of
// gray values (all three channels alike), or filled with random bytes.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "pixel/fast_bmp.h"

using TGrayRows = std::vector<std::vector<int>>;

inline TFastBmp MakeGray(const TGrayRows& Rows)
{
    TFastBmp B = TFastBmp::CreateBlank(int(Rows[0].size()), int(Rows.size()));
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X) {
            const auto V = uint8_t(Rows[Y][X]);
            B.SetPixel(X, Y, TPixel{V, V, V});
        }
    return B;
}

// The gray value of every pixel; a pixel whose channels differ reads -1.
inline TGrayRows ReadGray(const TFastBmp& B)
{
    TGrayRows Rows(size_t(B.Height()), std::vector<int>(size_t(B.Width())));
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X) {
            const TPixel P = B.GetPixel(X, Y);
            Rows[Y][X] = P.B == P.G && P.G == P.R ? P.B : -1;
        }
    return Rows;
}

// Every byte of the pixel memory, gaps included.
inline std::vector<uint8_t> AllBytes(const TFastBmp& B)
{
    return std::vector<uint8_t>(B.Bits(), B.Bits() + B.Size());
}

// A picture of random bytes whose gap bytes hold Gap, so that a test can see
// whether an operation touched them.
inline TFastBmp RandomPicture(std::mt19937& Gen, int W, int H, uint8_t Gap = 0xA5)
{
    TFastBmp B = TFastBmp::CreateBlank(W, H);
    std::uniform_int_distribution<int> Byte(0, 255);
    for (int Y = 0; Y < H; ++Y) {
        uint8_t* P = reinterpret_cast<uint8_t*>(B.Row(Y));
        for (int I = 0; I < W * 3; ++I)
            P[I] = uint8_t(Byte(Gen));
        for (int I = W * 3; I < B.Stride(); ++I)
            P[I] = Gap;
    }
    return B;
}
