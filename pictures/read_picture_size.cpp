/*
 * Picks the reader registered for the file's extension and asks it for the size from the file's
 * head alone. If that reader gives an empty extent, the JPEG decoder's reader is tried instead. An
 * unknown extension, an oversized file or any EError or system_error gives nothing.
 */
#include "pictures/read_picture_size.h"

#include <system_error>

#include "base/error.h"
#include "pictures/file_head.h"
#include "pictures/jpeg/jpeg_codec.h"
#include "pictures/picture_formats.h"
#include "pictures/stream.h"

std::optional<TPictureExtent> ReadPictureSize(const std::string& FileName)
{
    const TFileFormat* Format = PictureFormats().Find(PictureFileExtension(FileName));
    // A format with no extent reader cannot give its size without decoding.
    if (!Format || !Format->ReadExtent)
        return std::nullopt;
    try {
        const TFileHead Head(FileName);
        // Loading refuses such a file unread.
        if (Head.Length() > uint64_t(MaxPictureFileBytes))
            return std::nullopt;
        const TPictureExtent Extent = Format->ReadExtent(Head);
        // An empty bitmap sends loading on to the JPEG decoder.
        return Extent == TPictureExtent{} ? ReadJpegExtent(Head) : Extent;
    } catch (const EError&) {
    } catch (const std::system_error&) {
    }
    return std::nullopt;
}
