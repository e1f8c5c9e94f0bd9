// How libjpeg's errors reach the program. libjpeg reports an error by calling
// error_exit, which must not return; ours jumps back to the setjmp of the one
// plain step function that called into libjpeg. Those step functions hold no
// objects with destructors, so the jump skips nothing that needs cleaning up.
// Warnings do not stop the work: a damaged file decodes as far as libjpeg's
// own recovery takes it, and the warnings are gathered in libjpeg's words
// where the trap is given a place for them.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

// libjpeg's warnings about one piece of data: a damaged file may warn at
// every marker, mostly with the same words.
class TJpegWarnings {
public:
    // Keeps Text, once whatever how often it comes.
    void Add(const char* Text);
    // Each text once, in the order they first came.
    const std::vector<std::string>& Texts() const { return FTexts; }

private:
    std::vector<std::string> FTexts;
    std::unordered_set<std::string> FSeen;
};

struct TJpegErrorTrap {
    jpeg_error_mgr Manager;  // first, so libjpeg's pointer to it is a pointer to the trap
    std::jmp_buf Jump;
    // Where libjpeg's warnings go; without a place they are dropped.
    TJpegWarnings* Warnings = nullptr;
};

// Installs the trap's handlers and gives the manager to hand to libjpeg.
jpeg_error_mgr* InitJpegErrorTrap(TJpegErrorTrap& Trap);

// Raises EJPEG "JPEG error #%d: %s" with the message code of libjpeg's last
// error and libjpeg's own words for it ("JPEG error #42: Empty input file").
[[noreturn]] void RaiseJpegError(const TJpegErrorTrap& Trap);
