// What the main window shows: the preview picture, and the result of the
// last render with the geometry that places it, from which the preview is
// composed again when only "Center" or "Fit" change. The window loads and
// renders a picture (load_picture.h, render_picture.h) and hands the
// rendered picture over here. Nothing here knows the window.
#pragma once

#include <optional>
#include <utility>

#include "app/geometry.h"
#include "app/render_picture.h"
#include "pictures/picture.h"
#include "pixel/fast_bmp.h"

class TWorkflow {
public:
    // The preview picture: the composed result in the loaded picture's own
    // pixel format. "Make Picture" writes it.
    TPicture& Preview() { return FPreview; }
    const TPicture& Preview() const { return FPreview; }

    // The result of the last render and the geometry that places it; none
    // before the first render.
    const TFastBmp* CurrentResult() const { return FCurrentResult ? &*FCurrentResult : nullptr; }
    const TTargetGeometry& KeptGeometry() const { return FKeptGeometry; }

    // The rendered picture becomes the preview, its result CurrentResult.
    void Show(TRenderedPicture Rendered);
    // What a load that failed in its last stage left (an empty picture, see
    // TPictureLoader::Load) becomes the preview; CurrentResult stays.
    void ShowLeftByFailedLoad(TPicture Left) { FPreview = std::move(Left); }

    // Composes CurrentResult onto the preview picture again, with Options'
    // Center and Fit and box size as they are now. Does nothing before the
    // first render.
    void ShowResult(const TScaleOptions& Options);

    // Empties the preview picture and releases CurrentResult, so that a later
    // composition shows nothing (a folder without pictures was chosen).
    void ClearPreview();

private:
    TPicture FPreview;
    std::optional<TFastBmp> FCurrentResult;
    TTargetGeometry FKeptGeometry{};
};
