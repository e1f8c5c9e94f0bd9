#include "app/render_picture.h"

#include <utility>

#include "app/result_size.h"
#include "pictures/bitmap_canvas.h"
#include "pixel/random.h"
#include "pixel/spline_filter.h"

namespace {

// Scales the source of Loaded by Options into a new result, and gives the
// geometry that places it in the box: that of the picture at its full
// scale, whatever scale its source was decoded at.
TFastBmp Resample(const TLoadedPicture& Loaded, const TScaleOptions& Options, TSprayDraws* Draws,
                  TTargetGeometry& Geometry)
{
    const TFastBmp& Source = *Loaded.Source;
    const double Aspect = double(Loaded.Width()) / double(Loaded.Height());
    Geometry = SourceGeometry(Aspect, Loaded.Width(), Loaded.Height(), Options);
    const TDestinationSize Size = DestinationSize(Geometry, Options);
    CheckBufferSize(Size.Width, Size.Height);
    ApplyOverrides(Geometry, Options);

    TFastBmp Dest = TFastBmp::CreateBlank(Size.Width, Size.Height);
    if (Options.Tile) {
        Source.Tile(Dest);
        const TFastBmp Tiling = TFastBmp::CreateCopy(Dest);
        if (Options.Filter)
            Tiling.FilteredResize(Dest, SplineFilter, 2.0f);
        else
            Tiling.Resize(Dest);
    } else if (Options.Filter) {
        Source.FilteredResize(Dest, SplineFilter, 2.0f);
    } else {
        Source.Resize(Dest);
    }

    if (Options.Sharpness < 0)
        Dest.Blur(-Options.Sharpness);
    else if (Options.Sharpness > 0)
        Dest.Sharpen(Options.Sharpness);
    if (Options.Spray > 0) {
        // Three draws for each pixel of the sprayed picture.
        const uint64_t Count = 3 * uint64_t(Dest.Width()) * uint64_t(Dest.Height());
        Dest.Spray(Options.Spray, Draws ? Draws->StartFor(Count) : RandSeed);
    }
    if (Options.Gray)
        Dest.Grayscale();
    if (Options.Flip)
        Dest.Flip();
    if (Options.Flop)
        Dest.Flop();
    switch (Options.Rotation) {
    case 1:
        Dest.RotateCW();
        Dest.RotateCW();
        break;
    case 2:
        Dest.RotateCW();
        AdjustForQuarterTurn(Geometry, Options, Dest.Width(), Dest.Height());
        break;
    case 3:
        Dest.RotateCCW();
        AdjustForQuarterTurn(Geometry, Options, Dest.Width(), Dest.Height());
        break;
    default:
        break;
    }
    return Dest;
}

}  // namespace

TRenderedPicture RenderPicture(TLoadedPicture Loaded, const TScaleOptions& Options, TSprayDraws* Draws)
{
    TTargetGeometry Geometry;
    TFastBmp Result = Resample(Loaded, Options, Draws, Geometry);
    // The source is let go before the preview picture is given its size.
    Loaded.Source.reset();
    ComposeResult(Loaded.Picture, Result, Geometry, Options);
    return TRenderedPicture{std::move(Loaded.Picture), std::move(Result), Geometry};
}

void ComposeResult(TPicture& Preview, const TFastBmp& Result, const TTargetGeometry& Geometry,
                   const TScaleOptions& Options)
{
    const TOutputPlacement Place = OutputPlacement(Geometry, Options);
    TBitmap& Picture = Preview.Bitmap();
    Picture.SetSize(Place.Width, Place.Height);
    Picture.FillBlack();
    TBitmapCanvas Canvas(Picture);
    Result.Draw(Canvas, Place.X, Place.Y);
}
