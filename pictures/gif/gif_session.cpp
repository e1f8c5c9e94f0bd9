#include "pictures/gif/gif_session.h"

#include <algorithm>

#include "pictures/errors.h"
#include "pictures/gif/gif_clear_codes.h"

namespace {

// A GIF encoder spends at most 12 bits on a code and every code but a clear
// code gives at least one pixel, so a picture's coded data comes to at most
// 1.5 bytes per pixel and a little more for clear codes and block lengths.
// Data far beyond that is a run of clear codes, each of which costs giflib a
// pass over its whole code table: a file of them would take seconds per
// megabyte. A frame's data may therefore hold at most 2 bytes for each pixel
// asked for so far, and 64 KiB more.
constexpr uint64_t MaxCodedBytesPerPixel = 2;
constexpr uint64_t CodedBytesSlack = 64 * 1024;
// And it may hold at most this many clear codes (see gif_clear_codes.h),
// some 0.2 seconds of giflib's time. An encoder clears its table when the
// table is full, after thousands of codes; one that writes its pixels
// uncompressed clears it every 254 pixels at 8 bits, so that only a picture
// of over 133 million pixels, 130 MB of data, comes to this.
constexpr uint64_t MaxClearCodes = uint64_t(1) << 19;

std::span<const GifColorType> Colors(const ColorMapObject* Map)
{
    if (!Map || !Map->Colors)
        return {};
    return {Map->Colors, size_t(std::max(Map->ColorCount, 0))};
}

}  // namespace

std::string GifErrorWords(int Error)
{
    switch (Error) {
    case D_GIF_ERR_READ_FAILED:
        return "the file ends early";
    case D_GIF_ERR_NOT_GIF_FILE:
        return "it is not GIF data";
    case D_GIF_ERR_NO_SCRN_DSCR:
        return "the file ends within its screen descriptor";
    case D_GIF_ERR_WRONG_RECORD:
        return "it holds a block of an unknown kind";
    case D_GIF_ERR_DATA_TOO_BIG:
        return "a picture holds more pixels than its size";
    case D_GIF_ERR_NOT_ENOUGH_MEM:
        return "out of memory";
    case D_GIF_ERR_IMAGE_DEFECT:
        return "the compressed picture data is broken";
    case D_GIF_ERR_EOF_TOO_SOON:
        return "the compressed picture data ends before the picture's last pixel";
    default:
        return GifErrorString(Error) ? GifErrorString(Error) : "error " + std::to_string(Error);
    }
}


TGifSession::TGifSession(TStream& Stream) : FStream(Stream)
{
    FStream.Seek(0);
    int Error = 0;
    FGif = DGifOpen(this, &TGifSession::Read, &Error);
    if (!FGif)
        throw EInvalidGraphic("The GIF data is damaged: " + GifErrorWords(Error));
}

TGifSession::~TGifSession()
{
    DGifCloseFile(FGif, nullptr);
}

int TGifSession::Read(GifFileType* Gif, GifByteType* Into, int Count)
{
    auto& Self = *static_cast<TGifSession*>(Gif->UserData);
    if (Count <= 0)
        return 0;
    size_t Wanted = size_t(Count);
    if (Self.FStream.Position() + Wanted > Self.FReadLimit) {
        Self.FLimitHit = true;
        Wanted = Self.FReadLimit > Self.FStream.Position() ? Self.FReadLimit - Self.FStream.Position() : 0;
    }
    return int(Self.FStream.ReadSome(Into, Wanted));
}

std::span<const GifColorType> TGifSession::GlobalColors() const
{
    return Colors(FGif->SColorMap);
}

TGifSession::TRecord TGifSession::NextRecord()
{
    GifRecordType Type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(FGif, &Type) != GIF_OK)
        Fail();
    switch (Type) {
    case IMAGE_DESC_RECORD_TYPE:
        return TRecord::Image;
    case EXTENSION_RECORD_TYPE:
        return TRecord::Extension;
    default:
        return TRecord::Trailer;
    }
}

std::optional<int> TGifSession::ReadExtension()
{
    int Code = 0;
    GifByteType* Block = nullptr;
    if (DGifGetExtension(FGif, &Code, &Block) != GIF_OK)
        Fail();
    std::optional<int> Transparent;
    GraphicsControlBlock Control{};
    if (Code == GRAPHICS_EXT_FUNC_CODE && Block && DGifExtensionToGCB(Block[0], Block + 1, &Control) == GIF_OK &&
        Control.TransparentColor != NO_TRANSPARENT_COLOR)
        Transparent = Control.TransparentColor;
    while (Block)
        if (DGifGetExtensionNext(FGif, &Block) != GIF_OK)
            Fail();
    return Transparent;
}

TGifFrame TGifSession::ReadFrame()
{
    if (DGifGetImageHeader(FGif) != GIF_OK) {
        // giflib refuses a code size above 8 as a failed read, though the
        // data goes on: the code size is then the last byte read.
        if (FGif->Error == D_GIF_ERR_READ_FAILED && FStream.Remaining() > 0)
            throw EInvalidGraphic("The GIF data is damaged: a picture's code size is " +
                                  std::to_string(FStream.Bytes()[FStream.Position() - 1]) + ", above the most of 8");
        Fail();
    }
    // giflib has just read the code size, the last byte before the coded data.
    const uint8_t CodeSize = FStream.Bytes()[FStream.Position() - 1];
    if (CodeSize < 2)
        throw EInvalidGraphic("The GIF data is damaged: a picture's code size is " + std::to_string(CodeSize) +
                              ", below the least of 2");
    FFrameData = FStream.Position();
    FPixelsAsked = 0;
    FClearStop = ClearCodeStop(FStream.Bytes(), FFrameData, CodeSize, MaxClearCodes);
    const GifImageDesc& D = FGif->Image;
    return TGifFrame{D.Left, D.Top, D.Width, D.Height, D.Interlace, Colors(D.ColorMap)};
}

bool TGifSession::ReadRow(std::span<uint8_t> Row)
{
    FPixelsAsked += Row.size();
    const size_t DataLimit = FFrameData + size_t(CodedBytesSlack + MaxCodedBytesPerPixel * FPixelsAsked);
    FReadLimit = std::min(DataLimit, FClearStop);
    FLimitWords = FClearStop < DataLimit ? "a picture's data starts its code table over more than " +
                                               std::to_string(MaxClearCodes) + " times"
                                         : "a picture holds far more compressed data than its pixels can need";
    const bool Read = DGifGetLine(FGif, Row.data(), int(Row.size())) == GIF_OK;
    FReadLimit = SIZE_MAX;
    return Read;
}

void TGifSession::SkipFrameData()
{
    int CodeSize = 0;
    GifByteType* Block = nullptr;
    if (DGifGetCode(FGif, &CodeSize, &Block) != GIF_OK)
        Fail();
    while (Block)
        if (DGifGetCodeNext(FGif, &Block) != GIF_OK)
            Fail();
}

std::string TGifSession::Failure() const
{
    if (FLimitHit)
        return FLimitWords;
    return GifErrorWords(FGif->Error);
}

void TGifSession::Fail() const
{
    throw EInvalidGraphic("The GIF data is damaged: " + Failure());
}
