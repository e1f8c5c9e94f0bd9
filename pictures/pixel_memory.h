// A block of bytes for a picture or a file: zeroed by calloc, so the pages of
// a big block are only touched when it is filled. Failing to get it raises
// EOutOfMemory. A block whose every byte is written before it is read can
// skip the zeroing (Unset), which on memory used before is a pass over the
// whole block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "pixel/errors.h"

class TPixelMemory {
public:
    TPixelMemory() = default;
    explicit TPixelMemory(size_t Size) : FBytes(Allocate(Size, true)), FSize(Size) {}
    static TPixelMemory Unset(size_t Size)
    {
        TPixelMemory Memory;
        Memory.FBytes.reset(Allocate(Size, false));
        Memory.FSize = Size;
        return Memory;
    }
    TPixelMemory(const TPixelMemory& Other) : FBytes(Allocate(Other.FSize, false)), FSize(Other.FSize)
    {
        if (FSize > 0)
            std::memcpy(FBytes.get(), Other.FBytes.get(), FSize);
    }
    TPixelMemory& operator=(const TPixelMemory& Other)
    {
        if (this != &Other)
            *this = TPixelMemory(Other);
        return *this;
    }
    TPixelMemory(TPixelMemory&&) noexcept = default;
    TPixelMemory& operator=(TPixelMemory&&) noexcept = default;

    // Hands the block to a new owner, who frees it with std::free; this one
    // is empty after.
    uint8_t* Release()
    {
        FSize = 0;
        return FBytes.release();
    }

    uint8_t* Data() { return FBytes.get(); }
    const uint8_t* Data() const { return FBytes.get(); }
    size_t Size() const { return FSize; }

private:
    struct Free {
        void operator()(uint8_t* P) const noexcept { std::free(P); }
    };
    static uint8_t* Allocate(size_t Size, bool Zeroed)
    {
        if (Size == 0)
            return nullptr;
        auto* P = static_cast<uint8_t*>(Zeroed ? std::calloc(Size, 1) : std::malloc(Size));
        if (!P)
            throw EOutOfMemory();
        return P;
    }

    std::unique_ptr<uint8_t, Free> FBytes;
    size_t FSize = 0;
};
