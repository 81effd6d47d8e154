/*
 * Checks calendar arithmetic, the settable wall clock and the seeded random generator. The clock
 * and the generator are both static state, so each test sets the state it depends on before
 * reading it.
 */
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <set>

#include <glm/geometric.hpp>

namespace {

using engine::DateTime;

TEST(WallClockTest, CalendarRoundTrips) {
    struct Case {
        DateTime t;
        long long seconds;
    };
    // Seconds count from the start of 1 January of year 1, so one day and one second later is
    // 86400 + 1 = 86401. The year 2000 row falls on a leap day.
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0}, 0},
        {{1, 1, 2, 0, 0, 1}, 86401},
        {{2000, 2, 29, 12, 0, 0}, 63087422400LL},
        {{2026, 12, 20, 10, 0, 0}, 63933357600LL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::SecondsSince0001(c.t), c.seconds);
        EXPECT_EQ(engine::CivilFromSeconds(c.seconds), c.t);
    }
}

TEST(WallClockTest, TestClockIsSetAndAdvanced) {
    engine::WallClock::SetTestClock({2026, 12, 31, 23, 59, 30}, 3600);
    // 23:59:30 plus 45.5 s is 00:00:15.5 on the next day, which also carries into the new year.
    engine::WallClock::Advance(45.5);
    DateTime now = engine::WallClock::Now();
    EXPECT_EQ(now.year, 2027);
    EXPECT_EQ(now.minute, 0);
    EXPECT_EQ(now.second, 15);
    EXPECT_EQ(now.millisecond, 500);
    // The 3600 is the local offset from UTC in seconds: 00:00:15 local time is 23:00:15 UTC.
    EXPECT_EQ(engine::WallClock::UtcNow().hour, 23);
    // Puts the shared clock back for the tests that follow.
    engine::WallClock::UseSystemClock();
    EXPECT_FALSE(engine::WallClock::IsTestClock());
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    engine::Random::InitState(2199032);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) first.push_back(engine::Random::Range(0, 10));
    engine::Random::InitState(2199032);
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
        int v = engine::Random::Range(0, 10);
        EXPECT_EQ(v, first[static_cast<std::size_t>(i)]);
        seen.insert(v);
    }
    // The seed is fixed, so whether 100 draws reach both ends of the range doesn't vary between
    // runs.
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 9);  // upper bound excluded
    // An empty range gives back its lower bound.
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        float f = engine::Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    glm::vec3 p = engine::Random::onUnitSphere();
    EXPECT_NEAR(glm::length(p), 1.0f, 1e-4f);
}

} // namespace
