#include "app/load_picture.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <utility>

#include "app/decoded_cost.h"
#include "app/fast_load.h"
#include "app/result_size.h"
#include "pictures/bitmap_rows.h"
#include "pictures/colour/to_srgb.h"
#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/picture_file.h"
#include "pixel/errors.h"
#include "pixel/orient.h"

namespace {

// What the photo options take from a file beside its picture.
struct TFileMetadata {
    TPictureMetadata Carried;  // what the file carries beside its picture
    int Orientation = 1;   // the orientation to apply, as an EXIF value; 1 for none
    // Why markers were skipped, why the EXIF block's orientation is not
    // applied, why the colours are not converted to sRGB.
    std::vector<std::string> Warnings;

    // Whether the upright picture's width is the stored picture's height.
    bool Turned() const { return Orientation >= 5 && Orientation <= 8; }
};

// The orientation comes from the file's EXIF block, or else from the file's
// own tags as its headers told them (a TIFF's Orientation tag), or else from
// its XMP packet. A HEIF picture's metadata says 1: its reader has already
// turned it as the file says.
TFileMetadata ReadFileMetadata(TPictureFile& File, const std::optional<TPictureExtent>& Claimed, bool AutoOrient)
{
    TFileMetadata Metadata;
    Metadata.Carried = ReadPictureMetadata(File.Bytes(), &Metadata.Warnings);
    if (AutoOrient) {
        std::string Warning;
        Metadata.Orientation = StoredOrientation(Metadata.Carried, &Warning);
        if (!Warning.empty())
            Metadata.Warnings.push_back(Warning);
        else if (Metadata.Carried.Exif.empty() && Claimed && Claimed->Orientation != 1)
            Metadata.Orientation = Claimed->Orientation;
    }
    return Metadata;
}

// Refuses, before anything is decoded, a picture whose claimed size could
// not be worked on: its result under Options or its source buffer too large,
// or its decoding too costly against its file.
void CheckClaimed(const std::optional<TPictureExtent>& Claimed, bool Turned, const TScaleOptions& Options)
{
    if (!Claimed || Claimed->Width <= 0 || Claimed->Height <= 0)
        return;
    CheckResultSize(Turned ? Claimed->Height : Claimed->Width, Turned ? Claimed->Width : Claimed->Height, Options);
    TFastBmp::CheckSize(Claimed->Width, Claimed->Height);
    CheckDecodedCost(*Claimed, Options);
}

// The source buffer of a freshly loaded picture. Unless the loaded picture
// is to be kept whole, a 24-bit bitmap - whose pixel memory is laid out as a
// source buffer's - is given the box's size now, which the render gives it
// anyway, and its old pixel memory becomes the buffer without a copy.
// Otherwise, or when that resize fails (it is then left as it was, and fails
// again where the render sizes it), the rows are copied.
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

// A file's warnings as the user sees them, in at most two lines: a damaged
// file may warn at every marker, so beyond two the first stands for them
// with the number of the others.
std::vector<std::string> AtMostTwoLines(std::vector<std::string> Warnings)
{
    if (Warnings.size() <= 2)
        return Warnings;
    return {Warnings.front(), "and " + std::to_string(Warnings.size() - 1) + " more warnings"};
}

}  // namespace

std::string TLoadedPicture::Title() const
{
    return File + " " + std::to_string(Width()) + "x" + std::to_string(Height());
}

bool TLoadedPicture::SmallerThanBox(const TScaleOptions& Options) const
{
    return Options.BoxWidth > Width() && Options.BoxHeight > Height();
}

TLoadedPicture TPictureLoader::Load(const std::string& File, const TScaleOptions& Options, TPicture* Failed)
{
    TLoadedPicture Loaded;
    Loaded.File = File;

    // A file loaded with the photo options is read afresh each time, and so
    // is one decoded at a reduced scale, which depends on the other options.
    const bool KeepsMetadata = CopiesMetadata(Options) || Options.KeepProfile;
    const bool Photo = Options.AutoOrient || KeepsMetadata || Options.ToSrgb;
    const bool Afresh = Photo || Options.FastLoad;
    if (const TDecodedSource::TDecoded* Kept = Afresh ? nullptr : FKept.Find(File, uint32_t(Options.Background))) {
        CheckClaimed(Kept->Claimed, false, Options);
        Loaded.Warnings = AtMostTwoLines(Kept->LoadInto(Loaded.Picture));
        Loaded.Source = Kept->Source;
        Loaded.FullWidth = Loaded.Source->Width();
        Loaded.FullHeight = Loaded.Source->Height();
        Loaded.Decoded = false;
        CheckResultSize(Loaded.Width(), Loaded.Height(), Options);
        return Loaded;
    }

    TPictureFile Opened(File);
    const std::optional<TPictureExtent> Claimed = Opened.ClaimedExtent();
    // Only the photo options need the file's bytes before its headers are
    // checked: its orientation decides which side is the width.
    if (!Photo)
        CheckClaimed(Claimed, false, Options);
    TFileMetadata Metadata = Photo ? ReadFileMetadata(Opened, Claimed, Options.AutoOrient) : TFileMetadata{};
    if (Photo)
        CheckClaimed(Claimed, Metadata.Turned(), Options);

    const bool Turned = Metadata.Turned();
    const bool Known = Claimed && Claimed->Width > 0 && Claimed->Height > 0;
    const TLeastSize Least = Known ? FastLoadLeastSize(Turned ? Claimed->Height : Claimed->Width,
                                                       Turned ? Claimed->Width : Claimed->Height, Turned, Options)
                                   : TLeastSize{};
    try {
        Loaded.Warnings =
            LoadPictureFile(Loaded.Picture, Opened, uint32_t(Options.Background), FDecodingThreads, Least);
    } catch (...) {
        if (Failed && Loaded.Picture.Graphic())
            *Failed = std::move(Loaded.Picture);
        throw;
    }
    TBitmap& Picture = Loaded.Picture.Bitmap();
    if (Picture.Width() <= 0 || Picture.Height() <= 0)
        throw EError("The picture \"" + File + "\" has no pixels.");
    // A JPEG picture decoded at a reduced scale has that scale of the size
    // its headers claim; every other picture decodes at the claimed size.
    const int Eighths = Known ? JpegScaleEighths(Claimed->Width, Claimed->Height, Least) : 8;
    const bool Reduced = Eighths < 8 && int64_t(Picture.Width()) * 8 == int64_t(Claimed->Width) * Eighths &&
                         int64_t(Picture.Height()) * 8 == int64_t(Claimed->Height) * Eighths;
    const int StoredWidth = Reduced ? Claimed->Width : Picture.Width();
    const int StoredHeight = Reduced ? Claimed->Height : Picture.Height();
    Loaded.FullWidth = Turned ? StoredHeight : StoredWidth;
    Loaded.FullHeight = Turned ? StoredWidth : StoredHeight;
    CheckResultSize(Loaded.FullWidth, Loaded.FullHeight, Options);

    const bool KeepWhole = FKept.Enabled() && !Afresh;
    TFastBmp Source = SourceBuffer(Picture, Options, KeepWhole);
    if (Options.ToSrgb)
        if (std::string Warning = ConvertToSrgb(Source, Metadata.Carried.Icc); !Warning.empty())
            Metadata.Warnings.push_back(std::move(Warning));
    Orient(Source, Metadata.Orientation);
    Loaded.Source = std::make_shared<const TFastBmp>(std::move(Source));
    if (KeepWhole)
        FKept.Keep(File, Claimed, *Loaded.Picture.Graphic(), Loaded.Warnings, Loaded.Source);
    Loaded.Warnings.insert(Loaded.Warnings.end(), Metadata.Warnings.begin(), Metadata.Warnings.end());
    Loaded.Warnings = AtMostTwoLines(std::move(Loaded.Warnings));
    if (KeepsMetadata)
        Loaded.Metadata = std::move(Metadata.Carried);
    return Loaded;
}

TLoadedPicture LoadPicture(const std::string& File, const TScaleOptions& Options, int DecodingThreads)
{
    TPictureLoader Loader;
    Loader.SetDecodingThreads(DecodingThreads);
    return Loader.Load(File, Options);
}
