#include "app/workflow.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "pictures/bitmap_canvas.h"
#include "pictures/bitmap_rows.h"
#include "pictures/read_picture_size.h"
#include "pixel/errors.h"
#include "pixel/picture_size.h"
#include "pixel/spline_filter.h"

namespace {

// Raises EPictureTooLarge when a buffer of Width x Height pixels could not
// be held (its pixel memory would reach 2^31 bytes).
void CheckBufferSize(int64_t Width, int64_t Height)
{
    if (!PictureSize(Width, Height, TFastBmp::BitsPerPixel).Fits)
        throw EPictureTooLarge("The result would be " + std::to_string(Width) + "x" + std::to_string(Height) +
                               " pixels, more than a picture may hold. Choose a smaller box or another side priority.");
}

// Refuses a source of Width x Height pixels (both positive) whose result
// under Options could not be held.
void CheckResultSize(int Width, int Height, const TScaleOptions& Options)
{
    const double Aspect = double(Width) / double(Height);
    const TTargetGeometry Geometry = ComputeGeometry(Aspect, Options.BoxWidth, Options.BoxHeight, Options.SidePriority);
    const TDestinationSize Size = DestinationSize(Geometry, Options);
    CheckBufferSize(Size.Width, Size.Height);
}

}  // namespace

void TWorkflow::Resample(const TFastBmp& Source, const TScaleOptions& Options)
{
    TTargetGeometry Geometry = ComputeGeometry(FSourceAspect, Options.BoxWidth, Options.BoxHeight, Options.SidePriority);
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
    if (Options.Spray > 0)
        Dest.Spray(Options.Spray);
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

    FCurrentResult = std::move(Dest);
    FKeptGeometry = Geometry;
    ShowResult(Options);
}

void TWorkflow::ShowResult(const TScaleOptions& Options)
{
    if (!FDrawEnabled || !FCurrentResult)
        return;
    const TOutputPlacement Place = OutputPlacement(FKeptGeometry, Options);
    TBitmap& Picture = FPreview.Bitmap();
    Picture.SetSize(Place.Width, Place.Height);
    Picture.FillBlack();
    TBitmapCanvas Canvas(Picture);
    FCurrentResult->Draw(Canvas, Place.X, Place.Y);
    NotePreviewSize();
}

const TSessionResult& TWorkflow::FileBoxClick(const std::string& SelectedFile, const TScaleOptions& Options)
{
    if (SelectedFile.empty())
        return FSession;

    // The size the file's headers claim is checked as the loaded picture's
    // is below, before anything is decoded: a picture too large to work on
    // is refused without the cost of decoding it.
    if (const std::optional<TPictureExtent> Claimed = ReadPictureSize(SelectedFile);
        Claimed && Claimed->Width > 0 && Claimed->Height > 0) {
        CheckResultSize(Claimed->Width, Claimed->Height, Options);
        TFastBmp::CheckSize(Claimed->Width, Claimed->Height);
    }

    // The file is read into a picture of its own, so that a picture the
    // session refuses leaves the preview as it was.
    TPicture Loaded;
    std::vector<std::string> Warnings;
    try {
        Warnings = LoadPictureFile(Loaded, SelectedFile);
    } catch (...) {
        // A load that failed in its last stage leaves the picture holding an
        // empty icon, which the preview takes over; otherwise it keeps its own.
        if (Loaded.Graphic())
            FPreview = std::move(Loaded);
        NotePreviewSize();
        throw;
    }
    const int Width = Loaded.Bitmap().Width();
    const int Height = Loaded.Bitmap().Height();
    if (Width <= 0 || Height <= 0)
        throw EError("The picture \"" + SelectedFile + "\" has no pixels.");
    CheckResultSize(Width, Height, Options);

    const TFastBmp Source = TFastBmp::CreateFromBitmap(TBitmapRows(Loaded.Bitmap()));

    FPreview = std::move(Loaded);
    FSession.Title = SelectedFile + " " + std::to_string(Width) + "x" + std::to_string(Height);
    FSession.Warnings = std::move(Warnings);
    TBitmap& Picture = FPreview.Bitmap();
    try {
        Picture.SetSize(Options.BoxWidth, Options.BoxHeight);
        FSession.TileEnabled = Options.BoxWidth > Width && Options.BoxHeight > Height;
        FSourceAspect = double(Width) / double(Height);
        Resample(Source, Options);
    } catch (...) {
        NotePreviewSize();
        throw;
    }
    NotePreviewSize();
    return FSession;
}

void TWorkflow::ClearPreview()
{
    FPreview = TPicture();
    FCurrentResult.reset();
    NotePreviewSize();
}

void TWorkflow::NotePreviewSize()
{
    const TGraphic* Graphic = FPreview.Graphic();
    FSession.PreviewWidth = Graphic ? Graphic->Width() : 0;
    FSession.PreviewHeight = Graphic ? Graphic->Height() : 0;
}
