#include "framework/util/Util.h"

#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

namespace {

// Seconds from 0001-01-01 to 1970-01-01, an independent check of the time base.
constexpr std::int64_t kUnixEpochSeconds = 62135596800;

class UtilClockTest : public ::testing::Test {
protected:
    void TearDown() override { engine::WallClock::UseSystemClock(); }
};

TEST_F(UtilClockTest, SecondsCountFromTheYearOne) {
    engine::WallClock::SetTestClock(engine::DateTime{1970, 1, 1, 0, 0, 0, 250});
    EXPECT_EQ(Util::CurrentSeconds(), kUnixEpochSeconds);
    EXPECT_DOUBLE_EQ(Util::CurrentSecondsOfDouble(), kUnixEpochSeconds + 0.25);

    engine::WallClock::SetTestClock(engine::DateTime{2024, 2, 29, 23, 59, 59, 0});
    // 19782 days from 1970-01-01 to 2024-02-29, plus the time of day.
    EXPECT_EQ(Util::CurrentSeconds(), kUnixEpochSeconds + 19782LL * 86400 + 86399);
}

TEST_F(UtilClockTest, WholeSecondsAreTruncatedAsTheClockAdvances) {
    engine::WallClock::SetTestClock(engine::DateTime{2023, 6, 1, 8, 0, 0, 250});
    const std::int64_t start = Util::CurrentSeconds();
    const double startDouble = Util::CurrentSecondsOfDouble();

    engine::WallClock::Advance(0.7);  // .95 of the same second
    EXPECT_EQ(Util::CurrentSeconds(), start);
    engine::WallClock::Advance(0.1);  // 1.05 s later
    EXPECT_EQ(Util::CurrentSeconds(), start + 1);
    engine::WallClock::Advance(3600.0);
    EXPECT_EQ(Util::CurrentSeconds(), start + 3601);
    EXPECT_NEAR(Util::CurrentSecondsOfDouble() - startDouble, 3600.8, 1e-3);
}

// Timestamps follow the local clock: the same instant in another zone reads differently.
TEST_F(UtilClockTest, CountsLocalTime) {
    engine::WallClock::SetTestClock(engine::DateTime{2024, 1, 1, 2, 0, 0, 0}, 2 * 3600);
    const std::int64_t east = Util::CurrentSeconds();
    engine::WallClock::SetTestClock(engine::DateTime{2024, 1, 1, 0, 0, 0, 0}, 0);
    EXPECT_EQ(east - Util::CurrentSeconds(), 2 * 3600);
}

} // namespace
