// TGifBitmap::ReadExtent and ReadGifCanvas: the logical screen descriptor
// and the first picture's descriptor, found by passing over the blocks
// before it.
#include <algorithm>
#include <cstring>
#include <functional>

#include "pictures/errors.h"
#include "pictures/file_head.h"
#include "pictures/gif/gif_bitmap.h"
#include "pictures/gif/gif_canvas.h"
#include "pictures/gif/gif_session.h"

namespace {

// Bytes read forward through a window of 4 KiB, so that passing over many
// small blocks of a file takes few reads of it.
class THeadReader {
public:
    // Read(Offset, Into) reads up to Into.size() bytes from Offset and gives
    // how many, fewer where the bytes end.
    using TRead = std::function<size_t(uint64_t Offset, std::span<uint8_t> Into)>;
    explicit THeadReader(TRead Read) : FRead(std::move(Read)) {}

    // The byte at Offset; raises EInvalidGraphic with Ending when the file ends before it.
    uint8_t At(uint64_t Offset, int Ending)
    {
        if (Offset < FStart || Offset >= FStart + FCount) {
            FStart = Offset;
            FCount = FRead(Offset, FWindow);
            if (FCount == 0)
                throw EInvalidGraphic("The GIF data is damaged: " + GifErrorWords(Ending));
        }
        return FWindow[Offset - FStart];
    }
    unsigned Word(uint64_t Offset, int Ending) { return At(Offset, Ending) | unsigned(At(Offset + 1, Ending)) << 8; }

private:
    TRead FRead;
    uint8_t FWindow[4096] = {};
    uint64_t FStart = 0;
    size_t FCount = 0;
};

// 3 bytes for each of the 2^(n+1) colours of a table marked by Flags.
uint64_t TableBytes(uint8_t Flags)
{
    return (Flags & 0x80) ? 3u << ((Flags & 7) + 1) : 0;
}

TGifCanvas ReadCanvas(THeadReader& File)
{
    for (int I = 0; I < 3; ++I)
        if (File.At(uint64_t(I), D_GIF_ERR_READ_FAILED) != uint8_t("GIF"[I]))
            throw EInvalidGraphic("The GIF data is damaged: " + GifErrorWords(D_GIF_ERR_NOT_GIF_FILE));
    const unsigned ScreenWidth = File.Word(6, D_GIF_ERR_NO_SCRN_DSCR);
    const unsigned ScreenHeight = File.Word(8, D_GIF_ERR_NO_SCRN_DSCR);
    uint64_t At = 13 + TableBytes(File.At(10, D_GIF_ERR_NO_SCRN_DSCR));
    for (;;) {
        const uint8_t Kind = File.At(At, D_GIF_ERR_READ_FAILED);
        if (Kind == 0x2C)
            break;
        if (Kind == 0x3B)
            throw EInvalidGraphic("The GIF file holds no picture");
        if (Kind != 0x21)
            throw EInvalidGraphic("The GIF data is damaged: " + GifErrorWords(D_GIF_ERR_WRONG_RECORD));
        // The extension's label, then its blocks up to one of length 0.
        At += 2;
        while (const uint8_t Length = File.At(At, D_GIF_ERR_READ_FAILED))
            At += 1 + uint64_t(Length);
        ++At;
    }
    const TGifCanvas Canvas =
        TGifCanvas::Of(int(ScreenWidth), int(ScreenHeight), int(File.Word(At + 1, D_GIF_ERR_READ_FAILED)),
                       int(File.Word(At + 3, D_GIF_ERR_READ_FAILED)), int(File.Word(At + 5, D_GIF_ERR_READ_FAILED)),
                       int(File.Word(At + 7, D_GIF_ERR_READ_FAILED)));
    if (Canvas.Width == 0 || Canvas.Height == 0)
        throw EInvalidGraphic("The GIF file's picture has no pixels");
    return Canvas;
}

}  // namespace

TPictureExtent TGifBitmap::ReadExtent(const TFileHead& Head)
{
    THeadReader File([&Head](uint64_t Offset, std::span<uint8_t> Into) { return Head.Read(Offset, Into); });
    const TGifCanvas Canvas = ReadCanvas(File);
    return TPictureExtent{Canvas.Width, Canvas.Height, Canvas.DecodedBytes()};
}

TGifCanvas ReadGifCanvas(std::span<const uint8_t> Bytes)
{
    THeadReader File([Bytes](uint64_t Offset, std::span<uint8_t> Into) {
        if (Offset >= Bytes.size())
            return size_t(0);
        const size_t Count = std::min(Into.size(), Bytes.size() - size_t(Offset));
        std::memcpy(Into.data(), Bytes.data() + Offset, Count);
        return Count;
    });
    return ReadCanvas(File);
}
