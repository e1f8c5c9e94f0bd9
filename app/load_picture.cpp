#include "app/load_picture.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <tuple>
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
// The scale, in eighths, a JPEG decoder is asked for (8: the full size) for a
// file claiming Claimed, its sides changing places when Turned to be
// upright, under Options; Least is set to the least size that asks for.
int AskedEighths(const std::optional<TPictureExtent>& Claimed, bool Turned, const TScaleOptions& Options,
                 TLeastSize& Least)
{
    if (!Claimed || Claimed->Width <= 0 || Claimed->Height <= 0) {
        Least = {};
        return 8;
    }
    Least = FastLoadLeastSize(Turned ? Claimed->Height : Claimed->Width, Turned ? Claimed->Width : Claimed->Height,
                              Turned, Options);
    return JpegScaleEighths(Claimed->Width, Claimed->Height, Least);
}

// The full size, as the file stores it, of a picture decoded at Width x
// Height when its decoder was asked for Eighths: the size its headers
// claim when it came out at that scale (a JPEG picture decoded reduced),
// else its own.
std::pair<int, int> StoredSize(int Width, int Height, const std::optional<TPictureExtent>& Claimed, int Eighths)
{
    const bool Reduced = Eighths < 8 && int64_t(Width) * 8 == int64_t(Claimed->Width) * Eighths &&
                         int64_t(Height) * 8 == int64_t(Claimed->Height) * Eighths;
    return Reduced ? std::pair{Claimed->Width, Claimed->Height} : std::pair{Width, Height};
}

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

    // A file loaded with the photo options is read afresh each time. A
    // picture kept from a load that asked the JPEG decoder for another scale
    // (fast load, the box or the options changed) is let go and read again.
    const bool KeepsMetadata = CopiesMetadata(Options) || Options.KeepProfile;
    const bool Photo = Options.AutoOrient || KeepsMetadata || Options.ToSrgb;
    if (const TDecodedSource::TDecoded* Kept = Photo ? nullptr : FKept.Find(File, uint32_t(Options.Background))) {
        TLeastSize Least;
        if (AskedEighths(Kept->Claimed, false, Options, Least) == Kept->Eighths) {
            CheckClaimed(Kept->Claimed, false, Options);
            Loaded.Warnings = AtMostTwoLines(Kept->LoadInto(Loaded.Picture));
            Loaded.Source = Kept->Source;
            std::tie(Loaded.FullWidth, Loaded.FullHeight) =
                StoredSize(Loaded.Source->Width(), Loaded.Source->Height(), Kept->Claimed, Kept->Eighths);
            Loaded.Decoded = false;
            CheckResultSize(Loaded.FullWidth, Loaded.FullHeight, Options);
            return Loaded;
        }
        FKept.Release();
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
    TLeastSize Least;
    const int Eighths = AskedEighths(Claimed, Turned, Options, Least);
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
    const auto [StoredWidth, StoredHeight] = StoredSize(Picture.Width(), Picture.Height(), Claimed, Eighths);
    Loaded.FullWidth = Turned ? StoredHeight : StoredWidth;
    Loaded.FullHeight = Turned ? StoredWidth : StoredHeight;
    CheckResultSize(Loaded.FullWidth, Loaded.FullHeight, Options);

    const bool KeepWhole = FKept.Enabled() && !Photo;
    TFastBmp Source = SourceBuffer(Picture, Options, KeepWhole);
    if (Options.ToSrgb)
        if (std::string Warning = ConvertToSrgb(Source, Metadata.Carried.Icc); !Warning.empty())
            Metadata.Warnings.push_back(std::move(Warning));
    Orient(Source, Metadata.Orientation);
    Loaded.Source = std::make_shared<const TFastBmp>(std::move(Source));
    if (KeepWhole)
        FKept.Keep(File, Claimed, *Loaded.Picture.Graphic(), Loaded.Warnings, Loaded.Source, Eighths);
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
