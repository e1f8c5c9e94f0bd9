// A libspng context owned by the code that made it, and libspng's error codes
// as the program's exceptions.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include <spng.h>

struct TSpngFree {
    void operator()(spng_ctx* Context) const { spng_ctx_free(Context); }
};
using TSpngContext = std::unique_ptr<spng_ctx, TSpngFree>;

// A new decoding context, or an encoding one with SPNG_CTX_ENCODER in Flags;
// EOutOfMemory when libspng cannot make one.
TSpngContext NewSpngContext(int Flags);

// A decoding context for the PNG data in Bytes, which it reads in place,
// with the program's limits on sides and on chunks set. Raises what
// ThrowPngReadError raises for data that does not begin as PNG data.
TSpngContext OpenPngData(std::span<const uint8_t> Bytes);

// Raises the error of a libspng call that gave Code (not 0) while reading PNG
// data: EPictureTooLarge for sides past the program's limits, EOutOfMemory
// when memory ran out, else EInvalidGraphic: in the program's words for data
// that is no PNG, ends early or passes the limits on metadata, in libspng's
// own for any other damage.
[[noreturn]] void ThrowPngReadError(int Code);
