// TGifSession: giflib reading a GIF file held in a TStream, record by record,
// through giflib's low-level calls only: the first picture's rows are
// decompressed, every later picture's coded data is passed over unread, so
// that no file costs more than its length in memory or time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <gif_lib.h>

#include "pictures/stream.h"

// giflib's error code D_GIF_ERR_... in words: "the file ends early".
std::string GifErrorWords(int Error);

// One picture's descriptor: where it lies on the logical screen, its size,
// whether its rows are stored interlaced, and its own colour table (empty
// when it has none).
struct TGifFrame {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Interlaced = false;
    std::span<const GifColorType> LocalColors;
};

class TGifSession {
public:
    enum class TRecord { Image, Extension, Trailer };

    // Opens the GIF data in Stream from its start and reads the logical screen
    // descriptor and global colour table. Raises EInvalidGraphic "The GIF data
    // is damaged: ..." when it is not GIF data or ends within them.
    explicit TGifSession(TStream& Stream);
    ~TGifSession();
    TGifSession(const TGifSession&) = delete;
    TGifSession& operator=(const TGifSession&) = delete;

    int ScreenWidth() const { return FGif->SWidth; }
    int ScreenHeight() const { return FGif->SHeight; }
    // The global colour table; empty when the file has none.
    std::span<const GifColorType> GlobalColors() const;

    // The kind of the next record; Raises as below when the data ends or
    // holds an unknown kind of record.
    TRecord NextRecord();
    // Reads the extension that NextRecord announced, whole. Gives the
    // transparent colour index of a graphic control extension that marks one.
    std::optional<int> ReadExtension();
    // Reads the descriptor and colour table of the picture that NextRecord
    // announced; its coded data follows. Raises for a code size outside 2
    // to 8, which no GIF encoder writes.
    TGifFrame ReadFrame();
    // Decompresses the frame's next row into Row (the frame's width); false,
    // with Failure() telling why, when its data is damaged, ends early,
    // holds far more coded bytes than the pixels asked for so far can need
    // or far more clear codes than any encoder writes.
    bool ReadRow(std::span<uint8_t> Row);
    // Passes over the rest of the frame's coded data without decompressing it.
    void SkipFrameData();

    // Why the last call failed, in words.
    std::string Failure() const;
    // Raises EInvalidGraphic "The GIF data is damaged: " + Failure().
    [[noreturn]] void Fail() const;

private:
    static int Read(GifFileType* Gif, GifByteType* Into, int Count);

    TStream& FStream;
    GifFileType* FGif = nullptr;
    // The coded bytes of the first frame may reach up to this stream
    // position; reads beyond it fail (the frame's data then counts as damaged).
    size_t FReadLimit = SIZE_MAX;
    bool FLimitHit = false;
    // What the limit met says, in words.
    std::string FLimitWords;
    size_t FFrameData = 0;  // where the current frame's coded data starts
    // Where the current frame's data passes the clear codes it may hold.
    size_t FClearStop = SIZE_MAX;
    uint64_t FPixelsAsked = 0;  // of the current frame, by ReadRow
};
