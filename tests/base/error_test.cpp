// An error's message as the user sees it: memory that could not be had says
// so in words, whichever layer ran out of it.
#include <gtest/gtest.h>

#include <new>

#include "base/error.h"
#include "pixel/errors.h"

namespace {

TEST(UserMessage, RunningOutOfMemoryReadsTheSameFromEveryLayer)
{
    EXPECT_EQ(UserMessage(std::bad_alloc()), "Out of memory");
    EXPECT_EQ(UserMessage(std::bad_array_new_length()), "Out of memory");
    EXPECT_EQ(UserMessage(EOutOfMemory()), "Out of memory");
    EXPECT_EQ(UserMessage(EError("Stream read error")), "Stream read error");
}

}  // namespace
