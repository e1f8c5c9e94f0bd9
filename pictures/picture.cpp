/*
 * Holds one graphic per picture and loads files into it. LoadPictureBytes first reads by the
 * format's name through LoadByName, which falls back to JPEG decoding when no bitmap results. Only
 * when that raises an EError does it try the format that the bytes' content names. Bitmap and Icon
 * replace any graphic of another type; LoadByName relies on this to detect a missing bitmap and to
 * leave an empty icon after a failed JPEG read.
 */
#include "pictures/picture.h"

#include <utility>

#include "base/error.h"
#include "pictures/errors.h"
#include "pictures/jpeg/jpeg_image.h"
#include "pictures/stream.h"

TBitmap& TPicture::Bitmap()
{
    if (auto* Held = dynamic_cast<TBitmap*>(FGraphic.get()))
        return *Held;
    FGraphic.reset();
    auto Fresh = std::make_unique<TBitmap>();
    // The reference is taken before the move, because the move leaves Fresh empty.
    TBitmap& Result = *Fresh;
    FGraphic = std::move(Fresh);
    return Result;
}

TIcon& TPicture::Icon()
{
    if (auto* Held = dynamic_cast<TIcon*>(FGraphic.get()))
        return *Held;
    FGraphic.reset();
    auto Fresh = std::make_unique<TIcon>();
    TIcon& Result = *Fresh;
    FGraphic = std::move(Fresh);
    return Result;
}

void TPicture::SaveToFile(const std::string& FileName) const
{
    if (!FGraphic)
        throw EInvalidGraphic("There is no picture to write");
    FGraphic->SaveToFile(FileName);
}

namespace {

// Reads Bytes with Format's class alone; the picture takes the graphic read.
void LoadWith(TPicture& Picture, const TFileFormat& Format, std::span<const uint8_t> Bytes, uint32_t Background,
              int DecodingThreads, TLeastSize Least)
{
    TStream Stream = TStream::Over(Bytes);
    std::unique_ptr<TGraphic> Fresh = Format.Create();
    Fresh->SetBackground(Background);
    Fresh->SetDecodingThreads(DecodingThreads);
    Fresh->SetLeastSize(Least);
    Fresh->LoadFromStream(Stream);
    // The picture takes the graphic only after the whole read has succeeded, so a throw leaves the
    // picture as it was.
    Picture.SetGraphic(std::move(Fresh));
}

// Reads Bytes as the file's name says: with its extension's class, then,
// when that gives no bitmap, as JPEG data.
std::vector<std::string> LoadByName(TPicture& Picture, const TFileFormat& Format, std::span<const uint8_t> Bytes,
                                    uint32_t Background, int DecodingThreads, TLeastSize Least)
{
    LoadWith(Picture, Format, Bytes, Background, DecodingThreads, Least);
    // Bitmap() turns any non-bitmap graphic into an empty bitmap, so this test passes only for a
    // bitmap that has pixels.
    if (!Picture.Bitmap().Empty())
        return Picture.Graphic()->Warnings();
    // Nothing readable by the extension's class: try the file as JPEG data.
    Picture.Icon();
    // The empty icon set just before this is what the picture keeps if the JPEG read below throws.
    TJPEGImage Jpeg;
    TStream Stream = TStream::Over(Bytes);
    Jpeg.LoadFromStream(Stream);
    Jpeg.SetLeastSize(Least);
    // Decoded first, so that a failure leaves the empty icon; then the
    // picture's bitmap takes the decoded pixels over without a copy.
    TBitmap Decoded = Jpeg.TakeBitmap();
    Picture.Bitmap() = std::move(Decoded);
    return Jpeg.Warnings();
}

}  // namespace

std::string ReadByContentWarning(const TFileFormat& Named, const TFileFormat& Content)
{
    return Content.Kind + " data under a ." + Named.Extension + " name; read as " + Content.Kind;
}

std::vector<std::string> LoadPictureFile(TPicture& Picture, TPictureFile& File, uint32_t Background,
                                         int DecodingThreads, TLeastSize Least)
{
    return LoadPictureBytes(Picture, File.Format(), File.Bytes(), Background, DecodingThreads, Least);
}

std::vector<std::string> LoadPictureBytes(TPicture& Picture, const TFileFormat& Format, std::span<const uint8_t> Bytes,
                                          uint32_t Background, int DecodingThreads, TLeastSize Least)
{
    try {
        return LoadByName(Picture, Format, Bytes, Background, DecodingThreads, Least);
    } catch (const EError&) {
        const TFileFormat* Content = PictureFormats().ByContent(Bytes);
        // When there is no recognised content, or the content is of the same kind as the name, the
        // name's error is rethrown.
        if (!Content || Content->Kind == Format.Kind)
            throw;
        LoadWith(Picture, *Content, Bytes, Background, DecodingThreads, Least);
        std::vector<std::string> Warnings = Picture.Graphic()->Warnings();
        // The note on reading by content comes before the reader's own warnings.
        Warnings.insert(Warnings.begin(), ReadByContentWarning(Format, *Content));
        return Warnings;
    }
}

std::vector<std::string> LoadPictureFile(TPicture& Picture, const std::string& FileName, uint32_t Background)
{
    TPictureFile File(FileName);
    return LoadPictureFile(Picture, File, Background);
}
