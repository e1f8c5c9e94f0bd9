// Errors of the picture layer. Each carries the message the user sees.
#pragma once

#include <string>

#include "base/error.h"

// Data that is not a picture of the class reading it, or a picture that
// cannot be written ("Bitmap image is not valid", "Icon image is not valid",
// "Unknown picture file extension (.%s)").
class EInvalidGraphic : public EError {
public:
    using EError::EError;
};

// A file that cannot be opened for reading: "Cannot open file "%s". %s".
class EFOpenError : public EError {
public:
    using EError::EError;
    // FileName could not be opened or read, for Reason.
    static EFOpenError Of(const std::string& FileName, const std::string& Reason)
    {
        return EFOpenError("Cannot open file \"" + FileName + "\". " + Reason);
    }
};

// A file that is not there (any more): listed, then removed before it was
// opened. A run notes it and goes on, as there is nothing of it to stop at.
class EFileGone : public EFOpenError {
public:
    using EFOpenError::EFOpenError;
};

// A file that cannot be created or written: "Cannot create file "%s". %s".
class EFCreateError : public EError {
public:
    using EError::EError;
};

// A stream that ends before a block that must be read.
class EReadError : public EError {
public:
    EReadError() : EError("Stream read error") {}
    using EError::EError;
};

// An error reported by libjpeg: "JPEG error #%d: %s" with libjpeg's message
// code and its own words for it ("JPEG error #42: Empty input file"); or
// JPEG data that passes a limit of the program's own, in words that name it.
class EJPEG : public EError {
public:
    using EError::EError;
};

// The system refused to make a bitmap: "System Error.  Code: %d.\r\n%s".
class EOSError : public EError {
public:
    using EError::EError;
};

// An in-memory stream that cannot grow.
class EStreamError : public EError {
public:
    EStreamError() : EError("Out of memory while expanding memory stream") {}
    using EError::EError;
};
