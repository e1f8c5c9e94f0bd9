// The error of the whole program: every failure is an exception carrying the
// message the user sees. The window shows it in a message box and keeps
// running. Each layer derives its own errors from this one.
#pragma once

#include <stdexcept>

class EError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
