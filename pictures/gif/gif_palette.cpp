/*
 * Builds a GIF bitmap's colour table from the file's table, or a gray ramp when it has none, then
 * picks an entry to hold the background colour.
 */
#include "pictures/gif/gif_palette.h"

#include <algorithm>

#include "pictures/nearest_color.h"

namespace {

TRGBQuad Quad(uint32_t Rgb)
{
    return TRGBQuad{uint8_t(Rgb), uint8_t(Rgb >> 8), uint8_t(Rgb >> 16), 0};
}

// Gray entries i * 255 / (Count - 1), rounded to nearest, for Count >= 2.
std::vector<TRGBQuad> GrayRamp(int Count)
{
    std::vector<TRGBQuad> Ramp(static_cast<size_t>(Count));
    for (int I = 0; I < Count; ++I) {
        // Adding (Count - 1) / 2 rounds: with Count 4 the grays are 0, 85, 170 and 255.
        const uint8_t Gray = uint8_t((I * 255 + (Count - 1) / 2) / (Count - 1));
        Ramp[size_t(I)] = TRGBQuad{Gray, Gray, Gray, 0};
    }
    return Ramp;
}

std::optional<uint8_t> FirstUnused(const std::array<bool, 256>& Used, size_t From, size_t To)
{
    for (size_t I = From; I < To; ++I)
        if (!Used[I])
            return uint8_t(I);
    return std::nullopt;
}

}  // namespace

TGifPalette MakeGifPalette(std::span<const GifColorType> Colors, const std::array<bool, 256>& Used,
                           std::optional<int> Transparent, bool Fill, uint32_t Background)
{
    size_t HighestUsed = 0;
    for (size_t I = 0; I < Used.size(); ++I)
        if (Used[I])
            HighestUsed = I;

    TGifPalette Palette;
    if (Colors.empty()) {
        // If the highest index used is 5, Count is 8; with no index above 1, Count stays 2.
        size_t Count = 2;
        while (Count <= HighestUsed)
            Count *= 2;
        Palette.Table = GrayRamp(int(Count));
    } else {
        // A table is cut to 256 entries, the most an 8-bit index reaches.
        for (const GifColorType& C : Colors.first(std::min<size_t>(Colors.size(), 256)))
            Palette.Table.push_back(TRGBQuad{C.Blue, C.Green, C.Red, 0});
    }
    const size_t Size = Palette.Table.size();

    if (Transparent)
        Palette.Background = uint8_t(*Transparent);
    else if (Fill) {
        Palette.Background = FirstUnused(Used, Size, 256);
        if (!Palette.Background)
            Palette.Background = FirstUnused(Used, 0, Size);
        if (!Palette.Background) {
            // Every index is in use, so no entry can be repainted; the nearest existing colour
            // stands in for the background.
            Palette.Background = TNearestColor::SearchAll(Palette.Table, TPixel::FromInt(Background));
            return Palette;
        }
    }
    // With a 4-entry table, indexes 0 to 9 used and background 10, the table grows to 11 entries,
    // black past the fourth.
    const size_t Reached = std::max(HighestUsed + 1, Palette.Background ? size_t(*Palette.Background) + 1 : 0);
    if (Palette.Table.size() < Reached)
        Palette.Table.resize(Reached, TRGBQuad{0, 0, 0, 0});
    if (Palette.Background)
        Palette.Table[*Palette.Background] = Quad(Background);
    return Palette;
}
