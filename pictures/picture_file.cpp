/*
 * Opens a picture file once and answers questions about it. The constructor picks the reading
 * format by extension before it opens the file. ClaimedExtent reads only the headers, through the
 * same chain of readers that loading uses. Bytes reads the whole file on its first call and keeps
 * it.
 */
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
    // Formats registered without a factory, such as the metafiles and icons, count as unknown.
    if (!Format || !Format->Create)
        throw EInvalidGraphic("Unknown picture file extension (." + Extension + ")");
    return *Format;
}

TRegularFile Open(const std::string& FileName)
{
    try {
        return OpenRegularFile(FileName);
    } catch (const std::system_error& Error) {
        // A missing file gets its own error type, with the same message as any other failure to
        // open.
        if (Error.code() == std::errc::no_such_file_or_directory)
            throw EFileGone(EFOpenError::Of(FileName, Error.code().message()).what());
        throw EFOpenError::Of(FileName, Error.code().message());
    }
}

// The format read by its content whose data the file begins with.
const TFileFormat* ContentFormat(const TFileHead& Head)
{
    uint8_t First[ContentTestBytes];
    // Got may be below ContentTestBytes for a short file, and the content test sees only those
    // bytes.
    const size_t Got = Head.Read(0, First);
    return PictureFormats().ByContent(std::span<const uint8_t>(First, Got));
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
        TPictureExtent Extent;
        try {
            Extent = FFormat->ReadExtent(Head);
            // An empty bitmap sends loading on to the JPEG decoder.
            if (Extent == TPictureExtent{})
                Extent = ReadJpegExtent(Head);
        } catch (const EError&) {
            // Loading reads such a file by its content when it is of a format
            // read so.
            const TFileFormat* Content = ContentFormat(Head);
            // These are the same conditions loading uses: a content format of another kind that
            // can report its extent.
            if (!Content || Content->Kind == FFormat->Kind || !Content->ReadExtent)
                throw;
            Extent = Content->ReadExtent(Head);
        }
        // The length is filled in whichever reader gave the extent.
        Extent.FileBytes = Head.Length();
        return Extent;
    } catch (const EError&) {
    } catch (const std::system_error&) {
    }
    // Header errors and file read errors both end in no extent; loading then raises its own error.
    return std::nullopt;
}

std::span<const uint8_t> TPictureFile::Bytes()
{
    // The file is read only on the first call; later calls return the kept bytes.
    if (!FWhole)
        FWhole = TStream::FromFile(FFile, FName);
    return FWhole->Bytes();
}
