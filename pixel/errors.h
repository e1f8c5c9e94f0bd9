// Errors of the whole program: every failure is an exception carrying the
// message the user sees. The window shows it in a message box and keeps running.
#pragma once

#include <stdexcept>
#include <string>

class EError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Memory for a picture, a row table or a scratch line could not be obtained.
class EOutOfMemory : public EError {
public:
    EOutOfMemory() : EError("Out of memory") {}
};

// A picture whose pixel memory would not fit a signed 32-bit byte count.
class EPictureTooLarge : public EError {
public:
    using EError::EError;
};
