#include "pictures/picture.h"

#include <utility>

#include "pictures/errors.h"
#include "pictures/jpeg/jpeg_image.h"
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

void TPicture::SaveToFile(const std::string& FileName) const
{
    if (!FGraphic)
        throw EInvalidGraphic("There is no picture to write");
    FGraphic->SaveToFile(FileName);
}

std::vector<std::string> LoadPictureFile(TPicture& Picture, TPictureFile& File)
{
    return LoadPictureBytes(Picture, File.Format(), File.Bytes());
}

std::vector<std::string> LoadPictureBytes(TPicture& Picture, const TFileFormat& Format, std::span<const uint8_t> Bytes)
{
    TStream Stream = TStream::Over(Bytes);
    std::unique_ptr<TGraphic> Fresh = Format.Create();
    Fresh->LoadFromStream(Stream);
    Picture.SetGraphic(std::move(Fresh));
    if (!Picture.Bitmap().Empty())
        return {};
    // Nothing readable by the extension's class: try the file as JPEG data.
    Picture.Icon();
    TJPEGImage Jpeg;
    Stream.Seek(0);
    Jpeg.LoadFromStream(Stream);
    // Decoded first, so that a failure leaves the empty icon; then the
    // picture's bitmap takes the decoded pixels over without a copy.
    TBitmap Decoded = Jpeg.TakeBitmap();
    Picture.Bitmap() = std::move(Decoded);
    return Jpeg.Warnings();
}

std::vector<std::string> LoadPictureFile(TPicture& Picture, const std::string& FileName)
{
    TPictureFile File(FileName);
    return LoadPictureFile(Picture, File);
}
