// A fuzz target that exists only to prove that tools/fuzz.sh fails when a
// fuzzer finds a crash, or leaves a file in its temporary folder: it aborts
// on the one input that is the crash marker, and writes a file into TMPDIR
// (only when that is set) on the litter marker. An input is compared by a
// hash, not by its bytes, so that libFuzzer's comparison tracing cannot find
// a marker by itself within a short run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr uint64_t Fnv1a(std::string_view Bytes)
{
    uint64_t Hash = 14695981039346656037ull;
    for (const char C : Bytes)
        Hash = (Hash ^ uint8_t(C)) * 1099511628211ull;
    return Hash;
}

constexpr uint64_t CrashMarker = Fnv1a("KELVANE-PLANTED-CRASH");
constexpr uint64_t LitterMarker = Fnv1a("KELVANE-PLANTED-LITTER");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const uint64_t Hash = Fnv1a(std::string_view(reinterpret_cast<const char*>(Data), Size));
    if (Hash == CrashMarker)
        std::abort();
    const char* Folder = std::getenv("TMPDIR");
    if (Hash == LitterMarker && Folder != nullptr)
        if (std::FILE* File = std::fopen((std::string(Folder) + "/planted-litter").c_str(), "wb"))
            std::fclose(File);
    return 0;
}
