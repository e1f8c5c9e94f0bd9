// TStream: a bounded reading stream over bytes held in memory. A file is read
// into memory whole before any reader looks at it; every read is checked
// against the end, so no reader can pass it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/regular_file.h"
#include "pictures/pixel_memory.h"
#include "pixel/picture_size.h"

// The largest picture file read: the most bytes a picture may hold, and 16 MiB
// for what surrounds its pixels. A BMP file's headers, masks and colour table
// come to at most 1174 bytes, a PCX file's header and palette to 897, and a
// JPEG file's tables and metadata fit with room to spare (its largest usual
// block, an ICC profile, is cut into at most 255 segments of under 64 KiB).
// Coded pixels take no more than the picture's own memory but for noise coded
// by PCX runs (up to twice as much) or by JPEG at its highest qualities; the
// bound refuses such a file when its picture is near the limit.
inline constexpr int64_t MaxPictureFileBytes = MaxPictureBytes + (int64_t(1) << 24);

class TStream {
public:
    TStream() = default;
    explicit TStream(std::vector<uint8_t> Bytes) : FVector(std::move(Bytes)), FBytes(FVector) {}
    // A stream over bytes held elsewhere, which outlive it.
    static TStream Over(std::span<const uint8_t> Bytes)
    {
        TStream Stream;
        Stream.FBytes = Bytes;
        return Stream;
    }
    TStream(TStream&&) noexcept = default;
    TStream& operator=(TStream&&) noexcept = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    // The whole of File, opened as FileName, read from its start. Raises
    // EFOpenError "Cannot open file "%s". %s" when it cannot be read or
    // changes while it is read, and refuses, unread, a file larger than
    // MaxPictureFileBytes.
    static TStream FromFile(const TRegularFile& File, const std::string& FileName);

    size_t Size() const { return FBytes.size(); }
    size_t Position() const { return FPos; }
    size_t Remaining() const { return FBytes.size() - FPos; }
    // Moves to Position, which may be at most Size(); else EReadError.
    void Seek(size_t Position);
    // Passes over Count bytes; EReadError when fewer are left.
    void Skip(size_t Count);

    // Reads exactly Count bytes; EReadError "Stream read error" when fewer are left.
    void Read(void* Buffer, size_t Count);
    // Reads up to Count bytes and gives how many it read.
    size_t ReadSome(void* Buffer, size_t Count);
    // The next Count bytes in place, passing over them; EReadError when fewer are left.
    const uint8_t* Take(size_t Count);

    uint8_t ReadU8();
    uint16_t ReadU16();
    int16_t ReadI16() { return int16_t(ReadU16()); }
    uint32_t ReadU32();
    int32_t ReadI32() { return int32_t(ReadU32()); }

    // Every byte of the stream, whatever the position.
    std::span<const uint8_t> Bytes() const { return FBytes; }

private:
    TStream(TPixelMemory Buffer, size_t Size) : FBuffer(std::move(Buffer)), FBytes(FBuffer.Data(), Size) {}

    // The bytes are owned by one of these two, or held elsewhere, and read
    // through FBytes.
    std::vector<uint8_t> FVector;
    TPixelMemory FBuffer;
    std::span<const uint8_t> FBytes;
    size_t FPos = 0;
};
