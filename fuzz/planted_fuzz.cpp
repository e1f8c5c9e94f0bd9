// A fuzz target that exists only to prove that tools/fuzz.sh fails when a
// fuzzer finds a crash: it aborts on the one input that is the marker. The
// input is compared by a hash, not by its bytes, so that libFuzzer's
// comparison tracing cannot find the marker by itself within a short run.
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr uint64_t Fnv1a(std::string_view Bytes)
{
    uint64_t Hash = 14695981039346656037ull;
    for (const char C : Bytes)
        Hash = (Hash ^ uint8_t(C)) * 1099511628211ull;
    return Hash;
}

constexpr uint64_t Marker = Fnv1a("KELVANE-PLANTED-CRASH");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Fnv1a(std::string_view(reinterpret_cast<const char*>(Data), Size)) == Marker)
        std::abort();
    return 0;
}
