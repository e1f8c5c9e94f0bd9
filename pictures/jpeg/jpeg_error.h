// How libjpeg's errors reach the program. libjpeg reports an error by calling
// error_exit, which must not return; ours jumps back to the setjmp of the one
// plain step function that called into libjpeg. Those step functions hold no
// objects with destructors, so the jump skips nothing that needs cleaning up.
// Warnings do not stop the work: a damaged file decodes as far as libjpeg's
// own recovery takes it, and the warnings are kept in libjpeg's words where
// the trap is given a place for them.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

struct TJpegErrorTrap {
    jpeg_error_mgr Manager;  // first, so libjpeg's pointer to it is a pointer to the trap
    std::jmp_buf Jump;
    // Where libjpeg's warnings go, each text once and in order; without a
    // place they are dropped.
    std::vector<std::string>* Warnings = nullptr;
};

// Installs the trap's handlers and gives the manager to hand to libjpeg.
jpeg_error_mgr* InitJpegErrorTrap(TJpegErrorTrap& Trap);

// Raises EJPEG "JPEG error #%d" with the message code of libjpeg's last error.
[[noreturn]] void RaiseJpegError(const TJpegErrorTrap& Trap);
