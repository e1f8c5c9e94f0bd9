#include "pictures/tiff/tiff_session.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "pictures/errors.h"
#include "pictures/file_head.h"
#include "pixel/errors.h"

namespace {

// The most any one buffer libtiff sets aside may take: a strip or a tile
// decoded whole (the RGBA reader decodes a strip at a time), a directory's
// arrays of offsets. 256 MiB is an eighth of the largest picture's memory;
// writers keep strips and tiles of kilobytes to a few megabytes (libtiff's
// tools and ImageMagick aim at 8 KiB), so only a file made to exhaust
// memory, or a picture of over 250 MB in one strip, passes it, and is
// refused with libtiff's error. Left at libtiff's default, the size is
// unbounded.
constexpr tmsize_t MaxSingleAllocation = tmsize_t(256) << 20;
// libtiff's warnings kept for the user; the rest are dropped.
constexpr size_t MaxWarnings = 3;

using TSource = TTiffSession::TSource;

TSource& SourceOf(thandle_t Handle)
{
    return *static_cast<TSource*>(Handle);
}

uint64_t SourceLength(const TSource& Source)
{
    return Source.Head ? Source.Head->Length() : Source.Bytes.size();
}

tmsize_t ReadSource(thandle_t Handle, void* Into, tmsize_t Size)
{
    TSource& Source = SourceOf(Handle);
    if (Size <= 0)
        return 0;
    size_t Count = 0;
    try {
        if (Source.Head) {
            Count = Source.Head->Read(Source.Position, {static_cast<uint8_t*>(Into), size_t(Size)});
        } else if (Source.Position < Source.Bytes.size()) {
            Count = std::min(size_t(Size), Source.Bytes.size() - size_t(Source.Position));
            std::memcpy(Into, Source.Bytes.data() + Source.Position, Count);
        }
    } catch (const std::exception&) {
        // libtiff is C and cannot pass an exception on; a failed read of the
        // file is a short read to it, and its error says where.
        return -1;
    }
    Source.Position += Count;
    return tmsize_t(Count);
}

tmsize_t WriteNothing(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t SeekSource(thandle_t Handle, toff_t Offset, int Whence)
{
    TSource& Source = SourceOf(Handle);
    const uint64_t Base = Whence == SEEK_CUR ? Source.Position : Whence == SEEK_END ? SourceLength(Source) : 0;
    Source.Position = Base + Offset;
    return Source.Position;
}

int CloseNothing(thandle_t)
{
    return 0;
}

toff_t SizeOfSource(thandle_t Handle)
{
    return SourceLength(SourceOf(Handle));
}

// Bytes in memory are handed to libtiff in place: it then reads
// uncompressed strips without copying them, and checks every strip's
// offset and length against the bytes it has.
int MapSource(thandle_t Handle, void** Base, toff_t* Size)
{
    TSource& Source = SourceOf(Handle);
    if (Source.Head)
        return 0;
    *Base = const_cast<uint8_t*>(Source.Bytes.data());
    *Size = Source.Bytes.size();
    return 1;
}

void UnmapNothing(thandle_t, void*, toff_t) {}

std::string Formatted(const char* Format, va_list Arguments)
{
    char Text[512];
    std::vsnprintf(Text, sizeof Text, Format, Arguments);
    return Text;
}

struct TFreeOptions {
    void operator()(TIFFOpenOptions* Options) const { TIFFOpenOptionsFree(Options); }
};

}  // namespace

bool HoldsTiff(std::span<const uint8_t> FirstBytes)
{
    if (FirstBytes.size() < 4)
        return false;
    const uint8_t* B = FirstBytes.data();
    return (B[0] == 'I' && B[1] == 'I' && (B[2] == 42 || B[2] == 43) && B[3] == 0) ||
           (B[0] == 'M' && B[1] == 'M' && B[2] == 0 && (B[3] == 42 || B[3] == 43));
}

TTiffSession::TTiffSession(std::span<const uint8_t> Bytes)
{
    FSource.Bytes = Bytes;
    Open(true);
}

TTiffSession::TTiffSession(const TFileHead& Head)
{
    FSource.Head = &Head;
    Open(false);
}

TTiffSession::~TTiffSession()
{
    if (FTiff)
        TIFFClose(FTiff);
}

void TTiffSession::Open(bool Mapped)
{
    FLength = SourceLength(FSource);
    uint8_t First[4] = {};
    const TSource Start = FSource;
    const tmsize_t Read = ReadSource(&FSource, First, sizeof First);
    FSource = Start;
    if (!HoldsTiff({First, size_t(std::max<tmsize_t>(Read, 0))}))
        throw EInvalidGraphic("The file is not TIFF data: it does not begin with \"II*\" or \"MM*\"");
    const std::unique_ptr<TIFFOpenOptions, TFreeOptions> Options(TIFFOpenOptionsAlloc());
    if (!Options)
        throw EOutOfMemory();
    TIFFOpenOptionsSetMaxSingleMemAlloc(Options.get(), MaxSingleAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(Options.get(), OnError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(Options.get(), OnWarning, this);
    FTiff = TIFFClientOpenExt("TIFF", Mapped ? "r" : "rm", &FSource, ReadSource, WriteNothing, SeekSource, CloseNothing,
                              SizeOfSource, MapSource, UnmapNothing, Options.get());
    if (!FTiff)
        ThrowDamaged("its first directory cannot be read");
}

void TTiffSession::ThrowDamaged(const std::string& Otherwise) const
{
    throw EInvalidGraphic("The TIFF data is damaged: " + (FErrors.empty() ? Otherwise : FErrors.back()));
}

int TTiffSession::OnError(TIFF*, void* Session, const char*, const char* Format, va_list Arguments)
{
    static_cast<TTiffSession*>(Session)->FErrors.push_back(Formatted(Format, Arguments));
    return 1;
}

int TTiffSession::OnWarning(TIFF*, void* Session, const char*, const char* Format, va_list Arguments)
{
    auto& Warnings = static_cast<TTiffSession*>(Session)->FWarnings;
    const std::string Text = Formatted(Format, Arguments);
    // Tags the program does not know (a camera's or scanner's own) say
    // nothing about the picture.
    if (Text.find("Unknown field with tag") != std::string::npos)
        return 1;
    if (Warnings.size() < MaxWarnings && std::find(Warnings.begin(), Warnings.end(), Text) == Warnings.end())
        Warnings.push_back(Text);
    return 1;
}
