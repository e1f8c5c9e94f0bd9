// The pixel density a JFIF marker (APP0) gives a JPEG file.
#pragma once

#include <cstdint>

struct TJfifDensity {
    uint8_t Unit = 0;  // 0: X and Y give only the pixels' aspect; 1: per inch; 2: per centimetre
    uint16_t X = 1, Y = 1;
    bool operator==(const TJfifDensity&) const = default;
};
