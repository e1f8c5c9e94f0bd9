// Errors of the pixel engine.
#pragma once

#include "base/error.h"

// Memory for a picture, a row table or a scratch line could not be obtained.
class EOutOfMemory : public EError {
public:
    EOutOfMemory() : EError(OutOfMemoryMessage) {}
};

// A picture whose pixel memory would not fit a signed 32-bit byte count.
class EPictureTooLarge : public EError {
public:
    using EError::EError;
};
