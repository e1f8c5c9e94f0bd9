// One TIFF file opened with libtiff for reading, over bytes held in memory
// or over a file's head (TFileHead), never through a file name or a
// temporary file. libtiff's own warnings and errors are collected here
// instead of going to the standard error stream.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TFileHead;

class TTiffSession {
public:
    // Opens the TIFF data in Bytes, which outlive the session, and reads its
    // first directory. Raises EInvalidGraphic "The file is not TIFF data: ..."
    // for data that does not begin as TIFF, and "The TIFF data is damaged:
    // ..." with libtiff's words when the first directory cannot be read.
    explicit TTiffSession(std::span<const uint8_t> Bytes);
    // The same over the file in Head, read where libtiff asks.
    explicit TTiffSession(const TFileHead& Head);
    ~TTiffSession();
    TTiffSession(const TTiffSession&) = delete;
    TTiffSession& operator=(const TTiffSession&) = delete;

    TIFF* Get() const { return FTiff; }
    // The file's length.
    uint64_t Length() const { return FLength; }
    // Raises EInvalidGraphic "The TIFF data is damaged: " followed by
    // libtiff's last error since the session was opened (the one that made
    // it give up; earlier ones it may have got past), or by Otherwise
    // when it reported none.
    [[noreturn]] void ThrowDamaged(const std::string& Otherwise) const;
    // libtiff's warnings about the picture, each once, at most a few.
    const std::vector<std::string>& Warnings() const { return FWarnings; }

    // Where libtiff reads from; public for the library's callbacks alone.
    struct TSource {
        std::span<const uint8_t> Bytes;
        const TFileHead* Head = nullptr;
        uint64_t Position = 0;
    };

private:
    void Open(bool Mapped);
    static int OnError(TIFF*, void* Session, const char* Module, const char* Format, va_list Arguments);
    static int OnWarning(TIFF*, void* Session, const char* Module, const char* Format, va_list Arguments);

    TSource FSource;
    uint64_t FLength = 0;
    TIFF* FTiff = nullptr;
    std::vector<std::string> FErrors;
    std::vector<std::string> FWarnings;
};

// Whether FirstBytes begin as a TIFF file of either byte order: "II*\0" or
// "MM\0*", or a BigTIFF one, "II+\0" or "MM\0+".
bool HoldsTiff(std::span<const uint8_t> FirstBytes);
