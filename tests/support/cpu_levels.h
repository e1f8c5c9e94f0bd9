// Tests that run once per instruction-set level. A level this processor does
// not run is reported as skipped, with the features it lacks.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "pixel/cpu_level.h"

class TEachCpuLevel : public testing::TestWithParam<TCpuLevel> {
protected:
    void SetUp() override
    {
        if (GetParam() > ProcessorCpuLevel())
            GTEST_SKIP() << "this processor has no " << CpuLevelFeatures(GetParam());
    }
};

// gtest shows a level by its name.
inline void PrintTo(TCpuLevel Level, std::ostream* Out)
{
    *Out << CpuLevelName(Level);
}

// The level's own name ("avx2") ends each test's name.
inline std::string CpuLevelTestName(const testing::TestParamInfo<TCpuLevel>& Info)
{
    return CpuLevelName(Info.param);
}
