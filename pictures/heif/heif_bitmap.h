// THeifBitmap: a bitmap that reads HEIF files with libheif: HEIC (HEVC-coded)
// and AVIF (AV1-coded) pictures of 8 to 12 bits, with or without alpha. It
// reads the file's primary picture, turned and mirrored as the file says
// (the format requires it: the picture is upright once read, and the program
// never turns it again). Once read it is a plain 24-bit TBitmap, its
// transparent pixels laid over the background, and writes itself as a BMP
// file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "pictures/bitmap.h"
#include "pictures/picture_extent.h"

class TFileHead;

class THeifBitmap : public TBitmap {
public:
    // Reads the HEIF file from the stream's position to its end. Raises
    // EInvalidGraphic for data that is not HEIF or is damaged ("The HEIF data
    // is damaged: ..."), EPictureTooLarge for a picture over the program's
    // limits (before any memory is set aside for it). A file of several
    // pictures warns how many were left out.
    void LoadFromStream(TStream& Stream) override;
    void SetBackground(uint32_t Rgb) override { FBackground = Rgb; }
    std::vector<std::string> Warnings() const override { return FWarnings; }
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<THeifBitmap>(*this); }

    // libheif decodes a tiled picture's tiles with Threads threads.
    void SetDecodingThreads(int Threads) override { FThreads = std::max(Threads, 1); }

    // What LoadFromStream would make of the file in Head, from its boxes
    // alone; raises what LoadFromStream raises for them, and EInvalidGraphic
    // for a file larger than HeifExtentFileBytes.
    static TPictureExtent ReadExtent(const TFileHead& Head);

private:
    uint32_t FBackground = DefaultBackground;
    int FThreads = 1;
    std::vector<std::string> FWarnings;
};

// libheif reads a HEIF file whole before it tells anything of it (it checks
// that every item's data lies within the file), so ReadExtent reads files up
// to this size, a phone's photo; a larger file's extent is not known before
// it is loaded, and loading checks the same limits before it decodes.
inline constexpr uint64_t HeifExtentFileBytes = uint64_t(4) << 20;
