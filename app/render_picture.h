// Rendering, the second of the two steps of a picture's road: a loaded
// picture (load_picture.h) and the options give the rendered picture by
// value. The processing chain scales the source buffer into the result -
// tiling, resizing, blur or sharpening, spray, gray, mirrors and turns, in
// this order - and the result is composed onto the loaded picture, which
// keeps its own pixel format and colour table: the preview picture that
// "Make Picture" writes.
#pragma once

#include <cstdint>

#include "app/geometry.h"
#include "app/load_picture.h"
#include "pictures/picture.h"
#include "pixel/fast_bmp.h"

// Where a render's Spray draws from. A run that renders several pictures at
// once gives each render its place in the program's one sequence of draws.
class TSprayDraws {
public:
    virtual ~TSprayDraws() = default;
    // The generator state the render's Draws draws start from; the render
    // draws from it at once.
    virtual uint32_t& StartFor(uint64_t Draws) = 0;
};

struct TRenderedPicture {
    // The loaded picture with the result composed onto it.
    TPicture Preview;
    // The result and the geometry that places it, kept to compose it again
    // when only "Center" or "Fit" change.
    TFastBmp Result;
    TTargetGeometry Geometry;
};

// Renders Loaded under Options; Spray draws from Draws, or from the
// program's generator (RandSeed) when none is given. A destination whose
// pixel memory would reach 2^31 bytes is refused (EPictureTooLarge) before
// anything is allocated.
TRenderedPicture RenderPicture(TLoadedPicture Loaded, const TScaleOptions& Options, TSprayDraws* Draws = nullptr);

// Composes Result onto Preview by the output picture rule, with Options'
// Center and Fit and box size: Preview takes the output picture's size in
// its own pixel format, is painted black, and Result is drawn at its place.
void ComposeResult(TPicture& Preview, const TFastBmp& Result, const TTargetGeometry& Geometry,
                   const TScaleOptions& Options);
