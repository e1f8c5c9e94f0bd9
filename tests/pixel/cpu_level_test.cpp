// How KELVANE_CPU limits the level the engine uses.
#include <gtest/gtest.h>

#include <sstream>

#include "pixel/cpu_level.h"

namespace {

TEST(CpuLevel, RequestLimitsTheProcessorsLevel)
{
    using enum TCpuLevel;
    struct Case {
        TCpuLevel Processor;
        const char* Request;
        TCpuLevel Want;
        bool Warned;
    };
    const Case Cases[] = {
        {Avx512, nullptr, Avx512, false},  // unset: the processor's level
        {Avx2, "", Avx2, false},           // empty counts as unset
        {Avx512, "plain", Plain, false},
        {Avx512, "avx2", Avx2, false},
        {Avx512, "avx512", Avx512, false},
        {Avx2, "AVX2", Avx2, false},
        {Plain, "Plain", Plain, false},
        // More than the processor has gives the processor's level.
        {Avx2, "avx512", Avx2, false},
        {Plain, "avx2", Plain, false},
        {Plain, "avx512", Plain, false},
        // Unknown names leave the processor's level, with a warning.
        {Avx512, "sse4", Avx512, true},
        {Avx2, "avx 2", Avx2, true},
        {Plain, "avx2 ", Plain, true},
    };
    for (const Case& C : Cases) {
        std::ostringstream Warnings;
        const char* Shown = C.Request ? C.Request : "(unset)";
        EXPECT_EQ(LimitedCpuLevel(C.Processor, C.Request, Warnings), C.Want)
            << CpuLevelName(C.Processor) << " asked for \"" << Shown << "\"";
        EXPECT_EQ(Warnings.str().empty(), !C.Warned) << Shown;
    }
}

TEST(CpuLevel, UnknownNameIsReportedOnOneLine)
{
    std::ostringstream Warnings;
    LimitedCpuLevel(TCpuLevel::Avx2, "fastest", Warnings);
    EXPECT_EQ(Warnings.str(), "KELVANE_CPU=\"fastest\" is not avx512, avx2 or plain; ignored\n");
}

TEST(CpuLevel, EngineNeverGoesAboveTheProcessor)
{
    EXPECT_LE(EngineCpuLevel(), ProcessorCpuLevel());
}

}  // namespace
