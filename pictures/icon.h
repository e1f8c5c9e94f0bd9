// TIcon: the icon graphic. The program only ever holds an empty one: the
// picture takes it when a file could not be decoded in the last stage of
// loading, so that nothing is shown.
#pragma once

#include "pictures/graphic.h"

class TIcon : public TGraphic {
public:
    bool Empty() const override { return true; }
    int Width() const override { return 0; }
    int Height() const override { return 0; }
    // Icons are never read: raises EInvalidGraphic "Icon image is not valid".
    void LoadFromStream(TStream& Stream) override;
    // An empty icon has no image to write: creates no file and raises
    // EInvalidGraphic "Icon image is not valid".
    void SaveToFile(const std::string& FileName) const override;
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TIcon>(*this); }
};
