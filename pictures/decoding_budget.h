// What decoding a picture may cost against its file: at most
// MaxFreeDecodedBytes whatever the file, above that at most
// MaxDecodedBytesPerFileByte times the file's length. Loading refuses a
// picture beyond it before decoding (app/decoded_cost.h); readers of what a
// file carries beside its picture decode nothing beyond it either.
#pragma once

#include <cstdint>

inline constexpr uint64_t MaxFreeDecodedBytes = uint64_t(128) << 20;
inline constexpr uint64_t MaxDecodedBytesPerFileByte = 100;

// Whether decoding DecodedBytes from a file of FileBytes stays within the
// budget.
inline bool WithinDecodingBudget(uint64_t DecodedBytes, uint64_t FileBytes)
{
    return DecodedBytes <= MaxFreeDecodedBytes || DecodedBytes / MaxDecodedBytesPerFileByte <= FileBytes;
}
