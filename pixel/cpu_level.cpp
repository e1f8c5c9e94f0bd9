/*
 * Names the CPU levels, finds the highest level the processor runs, and lowers that to what
 * KELVANE_CPU asks for. One name table serves two functions: CpuLevelName returns the first name
 * listed for a level, and LimitedCpuLevel matches the lowercased request against every entry,
 * listing them all when none matches. EngineCpuLevel computes its result on the first call and
 * keeps it.
 */
#include "pixel/cpu_level.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

struct TNamedLevel {
    const char* Name;
    TCpuLevel Level;
};

// Every name KELVANE_CPU accepts, each level's own name first. "plain" is
// the portable level's name of old, kept for those who use it.
constexpr TNamedLevel Names[] = {{"reference", TCpuLevel::Reference},
                                 {"portable", TCpuLevel::Portable},
                                 {"plain", TCpuLevel::Portable},
                                 {"avx2", TCpuLevel::Avx2},
                                 {"avx512", TCpuLevel::Avx512}};

}  // namespace

const char* CpuLevelName(TCpuLevel Level)
{
    // The first entry for a level wins, so Portable gives "portable", not "plain".
    for (const TNamedLevel& Named : Names)
        if (Named.Level == Level)
            return Named.Name;
    return "";
}

const char* CpuLevelFeatures(TCpuLevel Level)
{
    switch (Level) {
    case TCpuLevel::Reference:
    case TCpuLevel::Portable: return "x86-64";
    case TCpuLevel::Avx2: return "AVX2 and FMA";
    case TCpuLevel::Avx512: return "AVX-512 F, BW and VL, and FMA";
    }
    return "";
}

TCpuLevel ProcessorCpuLevel()
{
    // The lowest level detected is Portable; Reference is reached only by request.
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
        return TCpuLevel::Portable;
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl"))
        return TCpuLevel::Avx512;
    return TCpuLevel::Avx2;
}

TCpuLevel LimitedCpuLevel(TCpuLevel Processor, const char* Request, std::ostream& Warnings)
{
    if (Request == nullptr || *Request == '\0')
        return Processor;
    std::string Name = Request;
    // Each character goes through unsigned char, since tolower of a negative char value is
    // undefined.
    std::transform(Name.begin(), Name.end(), Name.begin(), [](unsigned char C) { return char(std::tolower(C)); });
    for (const TNamedLevel& Named : Names)
        if (Name == Named.Name)
            return std::min(Named.Level, Processor);
    Warnings << "KELVANE_CPU=\"" << Request << "\" is not";
    for (size_t I = 0; I < std::size(Names); ++I)
        Warnings << (I == 0 ? " " : I + 1 < std::size(Names) ? ", " : " or ") << Names[I].Name;
    Warnings << "; ignored\n";
    return Processor;
}

TCpuLevel EngineCpuLevel()
{
    // A function-local static: the variable is read and any warning written once, with thread-safe
    // initialisation.
    static const TCpuLevel Level = LimitedCpuLevel(ProcessorCpuLevel(), std::getenv("KELVANE_CPU"), std::cerr);
    return Level;
}
