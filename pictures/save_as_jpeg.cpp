#include "pictures/save_as_jpeg.h"

#include <exception>
#include <system_error>

#include "base/error.h"
#include "pictures/atomic_write.h"
#include "pictures/jpeg/jpeg_image.h"
#include "pictures/picture.h"

namespace {

// Why the write failed: the system's reason when the file could not be
// written, else the encoder's message.
std::string CauseOf(const std::exception& Error)
{
    try {
        std::rethrow_if_nested(Error);
    } catch (const std::system_error& System) {
        return System.code().message();
    } catch (...) {
    }
    return UserMessage(Error);
}

}  // namespace

bool SaveAsJpeg(TPicture& Picture, const std::string& FileName, int Quality, std::string* Cause,
                const TPictureMetadata& Metadata)
{
    try {
        WriteFileAtomically(FileName, CompressBitmap(Picture.Bitmap(), Quality, Metadata));
        return true;
    } catch (const std::exception& Error) {
        if (Cause)
            *Cause = CauseOf(Error);
        return false;
    }
}
