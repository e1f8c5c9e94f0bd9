#include "pixel/cpu_level.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr TCpuLevel Levels[] = {TCpuLevel::Plain, TCpuLevel::Avx2, TCpuLevel::Avx512};

}  // namespace

const char* CpuLevelName(TCpuLevel Level)
{
    switch (Level) {
    case TCpuLevel::Plain: return "plain";
    case TCpuLevel::Avx2: return "avx2";
    case TCpuLevel::Avx512: return "avx512";
    }
    return "";
}

const char* CpuLevelFeatures(TCpuLevel Level)
{
    switch (Level) {
    case TCpuLevel::Plain: return "x86-64";
    case TCpuLevel::Avx2: return "AVX2 and FMA";
    case TCpuLevel::Avx512: return "AVX-512 F, BW and VL, and FMA";
    }
    return "";
}

TCpuLevel ProcessorCpuLevel()
{
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
        return TCpuLevel::Plain;
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl"))
        return TCpuLevel::Avx512;
    return TCpuLevel::Avx2;
}

TCpuLevel LimitedCpuLevel(TCpuLevel Processor, const char* Request, std::ostream& Warnings)
{
    if (Request == nullptr || *Request == '\0')
        return Processor;
    std::string Name = Request;
    std::transform(Name.begin(), Name.end(), Name.begin(), [](unsigned char C) { return char(std::tolower(C)); });
    for (TCpuLevel Level : Levels)
        if (Name == CpuLevelName(Level))
            return std::min(Level, Processor);
    Warnings << "KELVANE_CPU=\"" << Request << "\" is not avx512, avx2 or plain; ignored\n";
    return Processor;
}

TCpuLevel EngineCpuLevel()
{
    static const TCpuLevel Level = LimitedCpuLevel(ProcessorCpuLevel(), std::getenv("KELVANE_CPU"), std::cerr);
    return Level;
}
