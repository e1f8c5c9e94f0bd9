// A fuzzer's own checks: a broken promise aborts, which libFuzzer reports as
// a finding and keeps the input.
#pragma once

#include <cstdlib>

namespace KelvaneFuzz {

inline void Require(bool Holds)
{
    if (!Holds)
        std::abort();
}

}  // namespace KelvaneFuzz
