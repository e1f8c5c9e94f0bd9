// TGraphic: one picture a TPicture can hold (a bitmap, an icon, JPEG data).
#pragma once

#include <memory>
#include <string>

class TStream;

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
    // An independent copy in the graphic's own class.
    virtual std::unique_ptr<TGraphic> Clone() const = 0;
};
