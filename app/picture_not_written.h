// A picture that was not written while the pictures after it can be: a JPEG
// file that could not be written, or a composition without pixels (a result
// that rounds to 0 pixels wide or high), of which no file is made. "Make
// Picture" reports it; a batch run goes on after it and reports it at its end.
#pragma once

#include "base/error.h"

class EPictureNotWritten : public EError {
public:
    using EError::EError;
};
