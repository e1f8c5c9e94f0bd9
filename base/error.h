// The error of the whole program: every failure is an exception carrying the
// message the user sees. The window shows it in a message box and keeps
// running. Each layer derives its own errors from this one.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

class EError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the user is told when memory could not be had.
inline constexpr char OutOfMemoryMessage[] = "Out of memory";

// Error's message as the user sees it: OutOfMemoryMessage for a
// std::bad_alloc, whose own message means nothing to a person; else its own.
std::string UserMessage(const std::exception& Error);
