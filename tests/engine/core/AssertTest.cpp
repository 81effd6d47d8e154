#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

// Release and sanitizer builds define NDEBUG; the project assertion is checked in them all.
TEST(AssertDeathTest, ABrokenInvariantLogsItsMessageAndAborts) {
    engine::Log::SetStderrEnabled(false);  // the failure turns stderr back on to say why
    EXPECT_DEATH(GYRELL_ASSERT(1 + 1 == 3, "arithmetic is broken"),
                 "assertion failed: arithmetic is broken \\(1 \\+ 1 == 3\\) at .*AssertTest.cpp:");
    int evaluations = 0;
    GYRELL_ASSERT(++evaluations == 1, "a holding condition is evaluated once and lets the program go on");
    EXPECT_EQ(evaluations, 1);
}

} // namespace
