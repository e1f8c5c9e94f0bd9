// A JPEG file that could not be written (the folder is not writable, the
// encoding failed). "Make Picture" reports it; a batch run goes on after it
// and reports it at its end.
#pragma once

#include <string>

#include "base/error.h"

class EJpegNotWritten : public EError {
public:
    explicit EJpegNotWritten(const std::string& FileName)
        : EError("Cannot write the JPEG file \"" + FileName + "\".")
    {
    }
};
