// The options of one scaling and where its result lands: the result size under
// the side-priority rule, its offsets in the target box, the overrides of
// "Fit" and "Tile", the adjustment after a quarter turn, and the output
// picture the result is composed onto.
#pragma once

// Every option of one scaling, as the window's controls (or kelvane-batch's
// arguments) hold it when a render starts. The defaults are the controls'
// values on a first start; each field's range, stored name, control and
// command-line option are in the table of app/options.h.
struct TScaleOptions {
    int BoxWidth = 400;     // target box, in pixels
    int BoxHeight = 300;
    int SidePriority = 0;   // 0 "N", 1 "M", 2 "X", 3 "Y"; -1 none chosen
    bool Center = true;     // the output picture has the box size, the result at its offsets
    bool Fit = false;       // the result is stretched over the whole box
    bool Tile = false;      // the box is filled with copies of the source before resizing
    bool Filter = true;     // cubic B-spline resampling instead of pixel replication
    int Sharpness = 1;      // below 0 blur by the magnitude, above 0 sharpen
    int Spray = 0;          // applied only when above 0
    bool Gray = false;
    bool Flip = false;      // mirror left to right
    bool Flop = false;      // mirror top to bottom
    int Rotation = 0;       // 0 none, 1 half turn, 2 quarter turn clockwise, 3 counter-clockwise
    bool Jpg = true;        // write JPEG into "jpg" rather than BMP into "bmp"
    int Quality = 90;       // JPEG quality
    // The photo options, off on a first start.
    bool AutoOrient = false;    // a JPEG's EXIF orientation or a TIFF's Orientation tag is applied to the loaded picture
    bool ShrinkOnly = false;    // the result is never larger than the source in either direction
    bool KeepMetadata = false;  // a result carries the source's metadata (see KeptMetadata)
    // A JPEG picture far larger than its file is read as any other (a trusted
    // file); otherwise it is refused before it is decoded.
    bool LargeJpeg = false;
    // The result's format beside the JPG box: 0 as the box says (JPEG or
    // BMP), 1 PNG, 2 WebP (see app/result_format.h).
    int OutputFormat = 0;
    // The colour, 0xRRGGBB, that a picture's transparent pixels are laid over.
    int Background = 0xFFFFFF;
    // Of a source's colour profile: KeepProfile
    // carries the profile alone into a result (KeepMetadata carries it
    // too); ToSrgb converts the pixels from the profile to sRGB before scaling,
    // and no result carries the profile then.
    bool KeepProfile = false;
    bool ToSrgb = false;
    // KeepMetadata without where the photo was taken (its EXIF GPS data, the
    // XMP and IPTC location fields). It implies KeepMetadata; CopiesMetadata
    // says so. The window holds the three as one choice (MetadataOption).
    bool StripLocation = false;
    // A JPEG source is decoded at a reduced scale that still leaves it a
    // margin larger than the result (see app/fast_load.h): faster, close to
    // the exact result but not the same.
    bool FastLoad = false;
};

// Whether a result carries the source's metadata (EXIF, XMP, IPTC, comments,
// density and the profile, as far as its format holds them): with
// KeepMetadata, and with StripLocation, which implies it.
constexpr bool CopiesMetadata(const TScaleOptions& Options)
{
    return Options.KeepMetadata || Options.StripLocation;
}

// Where the result lands in the box. Offsets are negative where the result is
// larger than the box.
struct TTargetGeometry {
    int ResultWidth = 0;
    int ResultHeight = 0;
    int OffsetX = 0;
    int OffsetY = 0;

    friend constexpr bool operator==(const TTargetGeometry&, const TTargetGeometry&) = default;
};

// The result size under SidePriority for a source of width / height
// SourceAspect, and its offsets centring it in the box. A side the rule does
// not set keeps the box's value. A side beyond the 32-bit range (only a
// source of extreme proportions gives one) is held at 2147483647, which no
// buffer can reach.
TTargetGeometry ComputeGeometry(double SourceAspect, int BoxWidth, int BoxHeight, int SidePriority);

// The geometry of a render of a source of SourceWidth x SourceHeight pixels,
// whose proportion is SourceAspect: ComputeGeometry, and with ShrinkOnly a
// result no larger than the source. Unless "Tile" fills the box, a result
// that would pass the source in width or height takes the source's own size,
// centred in the box; with "Fit" each side is held to the source's side.
TTargetGeometry SourceGeometry(double SourceAspect, int SourceWidth, int SourceHeight, const TScaleOptions& Options);

struct TDestinationSize {
    int Width = 0;
    int Height = 0;
};

// The buffer the chain resizes into: the box with "Fit" or "Tile", else the
// result size (also with "Fit" held to the source by ShrinkOnly).
TDestinationSize DestinationSize(const TTargetGeometry& Geometry, const TScaleOptions& Options);

// With "Fit" or "Tile" the result fills the box from its corner: both offsets
// become 0. The result size keeps its value.
void ApplyOverrides(TTargetGeometry& Geometry, const TScaleOptions& Options);

// After a quarter turn the offsets centre the turned result, of TurnedWidth by
// TurnedHeight, in the box, and the result's width and height change places.
void AdjustForQuarterTurn(TTargetGeometry& Geometry, const TScaleOptions& Options, int TurnedWidth,
                          int TurnedHeight);

// The output picture's size and the place of the result's top-left corner on
// it. With "Center" or "Fit": the box, the result at its offsets; otherwise
// the result size, the result at (0, 0).
struct TOutputPlacement {
    int Width = 0;
    int Height = 0;
    int X = 0;
    int Y = 0;
};
TOutputPlacement OutputPlacement(const TTargetGeometry& Geometry, const TScaleOptions& Options);
