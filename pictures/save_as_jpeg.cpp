#include "pictures/save_as_jpeg.h"

#include <exception>
#include <new>
#include <system_error>

#include "pictures/atomic_write.h"
#include "pictures/jpeg/jpeg_image.h"
#include "pictures/picture.h"
#include "pixel/errors.h"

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
    if (dynamic_cast<const std::bad_alloc*>(&Error))
        return EOutOfMemory().what();
    return Error.what();
}

}  // namespace

bool SaveAsJpeg(TPicture& Picture, const std::string& FileName, int Quality, std::string* Cause,
                const TJpegMetadata& Metadata)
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
