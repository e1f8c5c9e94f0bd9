#include "pictures/tiff/tiff_bitmap.h"

#include "pictures/errors.h"
#include "pictures/stream.h"
#include "pictures/tiff/tiff_layout.h"
#include "pictures/tiff/tiff_pages.h"
#include "pictures/tiff/tiff_pixels.h"
#include "pictures/tiff/tiff_rows.h"
#include "pictures/tiff/tiff_session.h"

namespace {

// The picture through libtiff's RGBA reader, its rows kept in the order the
// file stores them (the reader is asked for the file's own orientation, so
// it neither turns nor flips them), laid over Background.
void ReadThroughRgba(const TTiffSession& Session, uint32_t Background, TBitmap& Picture)
{
    TIFF* Tiff = Session.Get();
    char Refusal[1024] = {};
    if (!TIFFRGBAImageOK(Tiff, Refusal))
        throw EInvalidGraphic(std::string("The TIFF file's picture cannot be read: ") + Refusal);
    TIFFRGBAImage Image;
    // Stopping at the first damaged strip or tile, as the program's own
    // conversion does: a damaged file is refused, not shown with holes.
    if (!TIFFRGBAImageBegin(&Image, Tiff, 1, Refusal))
        Session.ThrowDamaged(Refusal);
    Image.req_orientation = Image.orientation;
    const size_t Width = size_t(Picture.Width());
    TPixelMemory Raster(Width * size_t(Picture.Height()) * 4);
    uint32_t* Pixels = reinterpret_cast<uint32_t*>(Raster.Data());
    const int Read = TIFFRGBAImageGet(&Image, Pixels, uint32_t(Width), uint32_t(Picture.Height()));
    TIFFRGBAImageEnd(&Image);
    if (!Read)
        Session.ThrowDamaged("its picture cannot be decoded");
    for (int Y = 0; Y < Picture.Height(); ++Y)
        ConvertRgbaRow(Pixels + size_t(Y) * Width, Picture.Width(), Picture.ScanLine(Y), Background);
}

std::string PagesLeftOut(const TTiffPages& Pages)
{
    const uint32_t Left = Pages.Count - 1;
    const std::string Count = Pages.Capped ? std::to_string(Left) + " or more pages were"
                              : Left == 1  ? "1 more page was"
                                           : std::to_string(Left) + " more pages were";
    return "Only the first page of the TIFF file is read; " + Count + " left out";
}

}  // namespace

bool TTiffBitmap::HoldsTiff(std::span<const uint8_t> FirstBytes)
{
    return ::HoldsTiff(FirstBytes);
}

void TTiffBitmap::LoadFromStream(TStream& Stream)
{
    const std::span<const uint8_t> Bytes = Stream.Bytes().subspan(Stream.Position());
    TTiffSession Session(Bytes);
    const TTiffLayout Layout = ReadTiffLayout(Session);
    TBitmap Picture;
    Picture.SetFormat(Layout.BitmapBits, TiffColorTable(Session, Layout));
    // Zeroed memory, whose pages are only touched as rows are read: a file
    // that claims far more rows than its data holds costs no more than it
    // holds before it fails.
    Picture.Allocate(Layout.Width, Layout.Height);
    if (Layout.Kind == TTiffKind::Rgba) {
        ReadThroughRgba(Session, FBackground, Picture);
    } else {
        TTiffRows Rows(Session, Layout);
        for (int Y = 0; Y < Layout.Height; ++Y)
            ConvertTiffRow(Layout, Rows.Next(), Picture.ScanLine(Y), FBackground);
    }
    std::vector<std::string> Warnings = Session.Warnings();
    if (const TTiffPages Pages = CountTiffPages(Bytes); Pages.Count > 1)
        Warnings.push_back(PagesLeftOut(Pages));
    Stream.Seek(Stream.Size());
    static_cast<TBitmap&>(*this) = std::move(Picture);
    FWarnings = std::move(Warnings);
}

TPictureExtent TTiffBitmap::ReadExtent(const TFileHead& Head)
{
    const TTiffSession Session(Head);
    const TTiffLayout Layout = ReadTiffLayout(Session);
    return TPictureExtent{.Width = Layout.Width,
                          .Height = Layout.Height,
                          .DecodedBytes = Layout.DecodedBytes,
                          .Orientation = Layout.Orientation};
}
