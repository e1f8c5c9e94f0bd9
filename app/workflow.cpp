#include "app/workflow.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <utility>

#include "pictures/bitmap_canvas.h"
#include "pictures/bitmap_rows.h"
#include "pictures/jpeg/exif_metadata.h"
#include "pictures/read_picture_size.h"
#include "pictures/stream.h"
#include "pixel/errors.h"
#include "pixel/picture_size.h"
#include "pixel/orient.h"
#include "pixel/random.h"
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
    const TTargetGeometry Geometry = SourceGeometry(Aspect, Width, Height, Options);
    const TDestinationSize Size = DestinationSize(Geometry, Options);
    CheckBufferSize(Size.Width, Size.Height);
}

// What kelvane-batch's photo options take from a file beside its picture.
struct TFileMetadata {
    TJpegMetadata Jpeg;        // a JPEG file's EXIF block and colour profile
    int Orientation = 1;       // the EXIF orientation to apply, 1 for none
    std::string Warning;       // why the EXIF block's orientation is not applied

    // Whether the upright picture's width is the stored picture's height.
    bool Turned() const { return Orientation >= 5 && Orientation <= 8; }
};

// The metadata of File, and its orientation when AutoOrient asks for it. A
// file that cannot be read has none; loading it then says why.
TFileMetadata ReadFileMetadata(const std::string& File, bool AutoOrient)
{
    TFileMetadata Metadata;
    try {
        Metadata.Jpeg = ReadJpegMetadata(TStream::FromFile(File).Bytes());
    } catch (const EError&) {
        return Metadata;
    }
    if (AutoOrient)
        Metadata.Orientation = ExifOrientation(Metadata.Jpeg.Exif, &Metadata.Warning);
    return Metadata;
}

// The source buffer of a freshly loaded picture, which the preview takes
// over next and gives the box's size. Unless the loaded picture is to be
// kept whole, a 24-bit bitmap - whose pixel memory is laid out as a source
// buffer's - is given that size now, and its old pixel memory becomes the
// buffer without a copy. Otherwise, or when that resize fails (it is then
// left as it was, and fails again where the session makes it), the rows are
// copied.
TFastBmp SourceBuffer(TBitmap& Loaded, const TScaleOptions& Options, bool KeepWhole)
{
    if (!KeepWhole && Loaded.BitsPerPixel() == 24) {
        const int Width = Loaded.Width();
        const int Height = Loaded.Height();
        TPixelMemory Old;
        try {
            Old = Loaded.SetSizeReleasing(Options.BoxWidth, Options.BoxHeight);
        } catch (const std::exception&) {
            // Loaded is left as it was; its rows are copied below.
        }
        if (Old.Data())
            return TFastBmp::Adopt(Width, Height, Old.Release());
    }
    return TFastBmp::CreateFromBitmap(TBitmapRows(Loaded));
}

}  // namespace

void TWorkflow::Resample(const TFastBmp& Source, const TScaleOptions& Options)
{
    TTargetGeometry Geometry = SourceGeometry(FSourceAspect, Source.Width(), Source.Height(), Options);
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
        const uint64_t Draws = 3 * uint64_t(Dest.Width()) * uint64_t(Dest.Height());
        Dest.Spray(Options.Spray, FSprayDraws ? FSprayDraws->StartFor(Draws) : RandSeed);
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

    // kelvane-batch's photo options read what a JPEG file carries beside its
    // picture, and take the file afresh each time.
    const bool Photo = Options.AutoOrient || Options.KeepMetadata;
    TFileMetadata File = Photo ? ReadFileMetadata(SelectedFile, Options.AutoOrient) : TFileMetadata{};

    // What the session before kept of this same, unchanged file stands for
    // reading it: the headers' claim, the loaded picture with its warnings
    // and the source buffer, each as reading the file gives it.
    const TDecodedSource::TDecoded* Kept = Photo ? nullptr : FDecodedSource.Find(SelectedFile);
    const bool Decoded = !Kept;

    // The size the file's headers claim is checked as the loaded picture's
    // is below, before anything is decoded: a picture too large to work on
    // is refused without the cost of decoding it.
    const std::optional<TPictureExtent> Claimed = Kept ? Kept->Claimed : ReadPictureSize(SelectedFile);
    if (Claimed && Claimed->Width > 0 && Claimed->Height > 0) {
        CheckResultSize(File.Turned() ? Claimed->Height : Claimed->Width,
                        File.Turned() ? Claimed->Width : Claimed->Height, Options);
        TFastBmp::CheckSize(Claimed->Width, Claimed->Height);
    }

    // The file is read into a picture of its own, so that a picture the
    // session refuses leaves the preview as it was.
    TPicture Loaded;
    std::vector<std::string> Warnings;
    try {
        Warnings = Kept ? Kept->LoadInto(Loaded) : LoadPictureFile(Loaded, SelectedFile);
    } catch (...) {
        // A load that failed in its last stage leaves the picture holding an
        // empty icon, which the preview takes over; otherwise it keeps its own.
        if (Loaded.Graphic())
            FPreview = std::move(Loaded);
        NotePreviewSize();
        throw;
    }
    const int StoredWidth = Loaded.Bitmap().Width();
    const int StoredHeight = Loaded.Bitmap().Height();
    if (StoredWidth <= 0 || StoredHeight <= 0)
        throw EError("The picture \"" + SelectedFile + "\" has no pixels.");
    // The picture as it is rendered: upright, when its orientation is applied.
    const int Width = File.Turned() ? StoredHeight : StoredWidth;
    const int Height = File.Turned() ? StoredWidth : StoredHeight;
    CheckResultSize(Width, Height, Options);

    std::optional<TFastBmp> Made;
    if (!Kept) {
        Made.emplace(SourceBuffer(Loaded.Bitmap(), Options, FDecodedSource.Enabled() && !Photo));
        Orient(*Made, File.Orientation);
        if (!Photo)
            Kept = FDecodedSource.Keep(SelectedFile, Claimed, *Loaded.Graphic(), Warnings, *Made);
    }
    if (!File.Warning.empty())
        Warnings.push_back(File.Warning);
    const TFastBmp& Source = Kept ? Kept->Source : *Made;

    FPreview = std::move(Loaded);
    FSession.Title = SelectedFile + " " + std::to_string(Width) + "x" + std::to_string(Height);
    FSession.Warnings = std::move(Warnings);
    FSession.Decoded = Decoded;
    FSession.Metadata = Options.KeepMetadata ? std::move(File.Jpeg) : TJpegMetadata{};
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
