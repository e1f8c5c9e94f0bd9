// TGraphic: one picture a TPicture can hold (a bitmap, an icon, JPEG data).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TStream;

// The colour transparent pixels are laid over unless the user chooses
// another: white.
inline constexpr uint32_t DefaultBackground = 0xFFFFFF;

// The least size, in the file's stored orientation, that a reader may decode
// a picture down to instead of its full size; 0 x 0 asks for the full size.
struct TLeastSize {
    int Width = 0;
    int Height = 0;

    bool Any() const { return Width > 0 && Height > 0; }
    friend bool operator==(const TLeastSize&, const TLeastSize&) = default;
};

class TGraphic {
public:
    virtual ~TGraphic() = default;
    // True when the graphic holds no image.
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Reads the graphic from Stream, from its current position.
    virtual void LoadFromStream(TStream& Stream) = 0;
    // Writes the graphic in its own file format; a failed write leaves the
    // file that stood there before, or none.
    virtual void SaveToFile(const std::string& FileName) const = 0;
    // The colour, 0xRRGGBB, that transparent pixels are laid over when the
    // graphic is read next; only the readers of formats with transparency
    // use it. White until set.
    virtual void SetBackground(uint32_t /*Rgb*/) {}
    // How many threads the reader's library may decode parts of the picture
    // with when it is read next (1: the calling thread alone, the default);
    // only readers whose library decodes tiles side by side use it. The
    // pixels are the same for any count.
    virtual void SetDecodingThreads(int /*Threads*/) {}
    // The least size the picture may be decoded at when it is read next;
    // only readers whose library decodes at a reduced scale use it (JPEG),
    // the others always give the full size.
    virtual void SetLeastSize(TLeastSize /*Least*/) {}
    // What the last reading warned about (damaged data read past, frames
    // left out), in words a person understands; none by default.
    virtual std::vector<std::string> Warnings() const { return {}; }
    // An independent copy in the graphic's own class.
    virtual std::unique_ptr<TGraphic> Clone() const = 0;
};
