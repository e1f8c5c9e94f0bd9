#include "pictures/picture_file.h"

#include <system_error>
#include <utility>

#include "base/error.h"
#include "pictures/errors.h"
#include "pictures/file_head.h"
#include "pictures/jpeg/jpeg_codec.h"

namespace {

const TFileFormat& ReadingFormat(const std::string& FileName)
{
    const std::string Extension = PictureFileExtension(FileName);
    const TFileFormat* Format = PictureFormats().Find(Extension);
    if (!Format || !Format->Create)
        throw EInvalidGraphic("Unknown picture file extension (." + Extension + ")");
    return *Format;
}

TRegularFile Open(const std::string& FileName)
{
    try {
        return OpenRegularFile(FileName);
    } catch (const std::system_error& Error) {
        throw EFOpenError::Of(FileName, Error.code().message());
    }
}

}  // namespace

TPictureFile::TPictureFile(std::string FileName)
    : FName(std::move(FileName)), FFormat(&ReadingFormat(FName)), FFile(Open(FName))
{
}

std::optional<TPictureExtent> TPictureFile::ClaimedExtent() const
{
    const TFileHead Head(FFile);
    // Loading refuses such a file unread.
    if (!FFormat->ReadExtent || Head.Length() > uint64_t(MaxPictureFileBytes))
        return std::nullopt;
    try {
        TPictureExtent Extent = FFormat->ReadExtent(Head);
        // An empty bitmap sends loading on to the JPEG decoder.
        if (Extent == TPictureExtent{})
            Extent = ReadJpegExtent(Head);
        Extent.FileBytes = Head.Length();
        return Extent;
    } catch (const EError&) {
    } catch (const std::system_error&) {
    }
    return std::nullopt;
}

std::span<const uint8_t> TPictureFile::Bytes()
{
    if (!FWhole)
        FWhole = TStream::FromFile(FFile, FName);
    return FWhole->Bytes();
}
