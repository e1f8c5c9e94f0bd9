#include "pictures/gif/gif_bitmap.h"

#include <array>
#include <cstring>
#include <optional>

#include "pictures/errors.h"
#include "pictures/gif/gif_canvas.h"
#include "pictures/gif/gif_palette.h"
#include "pictures/gif/gif_session.h"

namespace {

// Frames after the first are counted up to this many; past it the warning
// says "or more". Counting passes over each frame's coded data unread, so
// it is bounded by the file's length anyway; the cap keeps a file of
// millions of tiny frames from costing the reader a second.
constexpr int MaxCountedFrames = 100000;

// The row of a picture of Height rows that its I-th stored row is: I itself,
// or for interlaced storage rows 0, 8, 16 ..., then 4, 12 ..., then 2, 6 ...,
// then 1, 3 ....
int StoredRowPlace(int I, int Height, bool Interlaced)
{
    if (!Interlaced)
        return I;
    const struct {
        int Start, Step;
    } Passes[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    for (const auto& Pass : Passes) {
        const int Count = Height > Pass.Start ? (Height - Pass.Start + Pass.Step - 1) / Pass.Step : 0;
        if (I < Count)
            return Pass.Start + I * Pass.Step;
        I -= Count;
    }
    return Height;
}

// The frames after the first, counted from where the first one's rows end
// (Complete: its coded data has been read to its end). Damage past the first
// frame ends the count: the picture shown is whole all the same.
int CountLaterFrames(TGifSession& Gif, bool Complete, bool& Capped)
{
    int Later = 0;
    Capped = false;
    try {
        if (!Complete)
            Gif.SkipFrameData();
        for (;;) {
            const TGifSession::TRecord Record = Gif.NextRecord();
            if (Record == TGifSession::TRecord::Trailer)
                break;
            if (Record == TGifSession::TRecord::Extension) {
                Gif.ReadExtension();
                continue;
            }
            if (Later == MaxCountedFrames) {
                Capped = true;
                break;
            }
            Gif.ReadFrame();
            ++Later;
            Gif.SkipFrameData();
        }
    } catch (const EInvalidGraphic&) {
    }
    return Later;
}

std::string FramesLeftOutWarning(int Later, bool Capped)
{
    const std::string Count = Capped       ? std::to_string(Later) + " or more frames"
                              : Later == 1 ? "1 frame"
                                           : std::to_string(Later) + " frames";
    return "The GIF file is animated: only its first frame is shown, " + Count + " left out";
}

}  // namespace

bool TGifBitmap::HoldsGif(std::span<const uint8_t> FirstBytes)
{
    return FirstBytes.size() >= 6 &&
           (std::memcmp(FirstBytes.data(), "GIF87a", 6) == 0 || std::memcmp(FirstBytes.data(), "GIF89a", 6) == 0);
}

void TGifBitmap::LoadFromStream(TStream& Stream)
{
    FWarnings.clear();
    TGifSession Gif(Stream);

    // Up to the first picture; a graphic control extension before it tells
    // its transparent index.
    std::optional<int> Transparent;
    for (;;) {
        const TGifSession::TRecord Record = Gif.NextRecord();
        if (Record == TGifSession::TRecord::Trailer)
            throw EInvalidGraphic("The GIF file holds no picture");
        if (Record == TGifSession::TRecord::Image)
            break;
        if (const std::optional<int> Index = Gif.ReadExtension())
            Transparent = Index;
    }
    const TGifFrame Frame = Gif.ReadFrame();
    const TGifCanvas Canvas =
        TGifCanvas::Of(Gif.ScreenWidth(), Gif.ScreenHeight(), Frame.Left, Frame.Top, Frame.Width, Frame.Height);
    if (Canvas.Width == 0 || Canvas.Height == 0)
        throw EInvalidGraphic("The GIF file's picture has no pixels");

    SetFormat(8, {});
    AllocateUnset(Canvas.Width, Canvas.Height);

    // The visible rows of the picture, read until the last of them has come
    // (the rest, below the screen, is passed over unread).
    std::vector<bool> Filled(size_t(Canvas.Height), false);
    std::array<bool, 256> Used{};
    std::vector<uint8_t> Line(size_t(Frame.Width));
    int RowsLeft = Canvas.VisibleWidth > 0 ? Canvas.VisibleHeight : 0;
    int RowsRead = 0;
    std::string Damage;
    while (RowsLeft > 0) {
        if (!Gif.ReadRow(Line)) {
            Damage = Gif.Failure();
            break;
        }
        const int Y = StoredRowPlace(RowsRead++, Frame.Height, Frame.Interlaced);
        if (Y >= Canvas.VisibleHeight)
            continue;
        uint8_t* Row = ScanLine(Canvas.Top + Y) + Canvas.Left;
        for (int X = 0; X < Canvas.VisibleWidth; ++X) {
            Row[X] = Line[size_t(X)];
            Used[Line[size_t(X)]] = true;
        }
        Filled[size_t(Canvas.Top + Y)] = true;
        --RowsLeft;
    }
    if (!Damage.empty() && RowsLeft == Canvas.VisibleHeight)
        throw EInvalidGraphic("The GIF data is damaged: " + Damage);

    // The table before anything else is read: counting the later frames
    // replaces the picture's own table in giflib.
    const TGifPalette Palette = MakeGifPalette(Frame.LocalColors.empty() ? Gif.GlobalColors() : Frame.LocalColors, Used,
                                               Transparent, !Canvas.Covered() || RowsLeft > 0, FBackground);
    SetColorTable(Palette.Table);
    for (int Y = 0; Y < Canvas.Height && Palette.Background; ++Y) {
        uint8_t* Row = ScanLine(Y);
        if (!Filled[size_t(Y)]) {
            std::memset(Row, *Palette.Background, size_t(Canvas.Width));
            continue;
        }
        std::memset(Row, *Palette.Background, size_t(Canvas.Left));
        const int Right = Canvas.Left + Canvas.VisibleWidth;
        std::memset(Row + Right, *Palette.Background, size_t(Canvas.Width - Right));
    }

    if (!Damage.empty()) {
        FWarnings.push_back("The GIF data is damaged (" + Damage +
                            "): " + std::to_string(Canvas.VisibleHeight - RowsLeft) + " of the picture's " +
                            std::to_string(Canvas.VisibleHeight) +
                            " rows were read, the others are shown in the background colour");
        return;
    }
    bool Capped = false;
    const bool Complete = Frame.Width > 0 && RowsRead == Frame.Height;
    if (const int Later = CountLaterFrames(Gif, Complete, Capped); Later > 0)
        FWarnings.push_back(FramesLeftOutWarning(Later, Capped));
}
