// A JPEG file that could not be written (the folder is not writable, the disk
// is full, the encoding failed). "Make Picture" reports it; a batch run goes
// on after it and reports it at its end.
#pragma once

#include <string>

#include "app/picture_not_written.h"

class EJpegNotWritten : public EPictureNotWritten {
public:
    // "Cannot write the JPEG file "%s". %s": the file and why, the system's
    // reason or the encoder's message.
    EJpegNotWritten(const std::string& FileName, const std::string& Cause)
        : EPictureNotWritten("Cannot write the JPEG file \"" + FileName + "\". " + Cause)
    {
    }
    // Not written because its folder could not be made: the folder's own report.
    static EJpegNotWritten FolderFailed(const std::string& FolderReport) { return EJpegNotWritten(FolderReport); }

private:
    explicit EJpegNotWritten(const std::string& Message) : EPictureNotWritten(Message) {}
};
