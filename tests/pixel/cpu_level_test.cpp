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
        {Avx512, "reference", Reference, false},
        {Avx512, "portable", Portable, false},
        {Avx512, "plain", Portable, false},  // the portable level's name of old
        {Avx512, "avx2", Avx2, false},
        {Avx512, "avx512", Avx512, false},
        {Avx2, "AVX2", Avx2, false},
        {Portable, "Plain", Portable, false},
        {Portable, "REFERENCE", Reference, false},
        // More than the processor has gives the processor's level.
        {Avx2, "avx512", Avx2, false},
        {Portable, "avx2", Portable, false},
        {Portable, "avx512", Portable, false},
        // Unknown names leave the processor's level, with a warning.
        {Avx512, "sse4", Avx512, true},
        {Avx2, "avx 2", Avx2, true},
        {Portable, "avx2 ", Portable, true},
        {Avx2, "ref", Avx2, true},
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
    EXPECT_EQ(Warnings.str(), "KELVANE_CPU=\"fastest\" is not reference, portable, plain, avx2 or avx512; ignored\n");
}

TEST(CpuLevel, EachLevelIsFoundByItsName)
{
    using enum TCpuLevel;
    for (TCpuLevel Level : {Reference, Portable, Avx2, Avx512}) {
        std::ostringstream Warnings;
        EXPECT_EQ(LimitedCpuLevel(Avx512, CpuLevelName(Level), Warnings), Level) << CpuLevelName(Level);
        EXPECT_EQ(Warnings.str(), "");
    }
}

// Every processor runs the portable passes; the reference ones are only
// ever asked for.
TEST(CpuLevel, EngineNeverGoesAboveTheProcessor)
{
    EXPECT_GE(ProcessorCpuLevel(), TCpuLevel::Portable);
    EXPECT_LE(EngineCpuLevel(), ProcessorCpuLevel());
}

}  // namespace
