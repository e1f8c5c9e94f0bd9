#include "pictures/picture.h"

#include <utility>

#include "pictures/errors.h"
#include "pictures/jpeg/jpeg_image.h"
#include "pictures/picture_formats.h"
#include "pictures/stream.h"

TBitmap& TPicture::Bitmap()
{
    if (auto* Held = dynamic_cast<TBitmap*>(FGraphic.get()))
        return *Held;
    FGraphic.reset();
    auto Fresh = std::make_unique<TBitmap>();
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

void TPicture::LoadFromFile(const std::string& FileName)
{
    const std::string Extension = PictureFileExtension(FileName);
    const TFileFormat* Format = PictureFormats().Find(Extension);
    if (!Format || !Format->Create)
        throw EInvalidGraphic("Unknown picture file extension (." + Extension + ")");
    std::unique_ptr<TGraphic> Fresh = Format->Create();
    TStream Stream = TStream::FromFile(FileName);
    Fresh->LoadFromStream(Stream);
    FGraphic = std::move(Fresh);
}

void TPicture::SaveToFile(const std::string& FileName) const
{
    if (!FGraphic)
        throw EInvalidGraphic("There is no picture to write");
    FGraphic->SaveToFile(FileName);
}

std::vector<std::string> LoadPictureFile(TPicture& Picture, const std::string& FileName)
{
    Picture.LoadFromFile(FileName);
    if (!Picture.Bitmap().Empty())
        return {};
    // Nothing readable by the extension's class: try the file as JPEG data.
    Picture.Icon();
    TJPEGImage Jpeg;
    TStream Stream = TStream::FromFile(FileName);
    Jpeg.LoadFromStream(Stream);
    // Decoded first, so that a failure leaves the empty icon; then the
    // picture's bitmap takes the decoded pixels over without a copy.
    TBitmap Decoded = Jpeg.TakeBitmap();
    Picture.Bitmap() = std::move(Decoded);
    return Jpeg.Warnings();
}
