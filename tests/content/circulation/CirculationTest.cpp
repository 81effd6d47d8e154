#include "CirculationRun.h"

#include "content/track/TrackBuild.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Ten simulated minutes, as a player leaving the game running would see. The sanitizer build
// steps several times slower, so it rolls two minutes: the same rules, a shorter horizon.
#if defined(__SANITIZE_ADDRESS__)
constexpr float kSeconds = 120.0f;
#else
constexpr float kSeconds = 600.0f;
#endif
constexpr float kMostSecondsBetweenEarnings = 30.0f;

struct Layout {
    std::string name;  // "" for the fallback ring
    int level;
};

std::vector<Layout> AllLayouts() {
    std::vector<Layout> layouts;
    for (char type : {'A', 'B', 'C'})
        for (int level = 1; level <= 16; ++level)
            layouts.push_back({std::string("Layout_") + type + (level < 10 ? "_0" : "_") + std::to_string(level), level});
    layouts.push_back({"", 16});
    return layouts;
}

class CirculationTest : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Resources::SetRoot(std::string(GYRELL_SOURCE_DIR) + "/assets");
    }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }
};

// Every layout keeps its full load of balls (3 + 2 × level; the fallback ring as many as the
// largest layout) circulating: each ball earns at least every 30 s, none leaves the track, none
// stops.
TEST_P(CirculationTest, KeepsEveryBallEarning) {
    const Layout& layout = GetParam();
    const content::TrackBuild& track = layout.name.empty() ? content::FallbackTrack() : content::LoadTrack(layout.name);
    if (!layout.name.empty()) {
        ASSERT_FALSE(track.fallback) << layout.name;
    }
    const int balls = 3 + 2 * layout.level;

    auto started = std::chrono::steady_clock::now();
    circulation::Run run(track, balls);
    circulation::Result r = run.Simulate(kSeconds);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::string name = layout.name.empty() ? "fallback ring" : layout.name;
    std::printf("%s: %d balls, %.0f s: worst coin gap %.1f s, %ld earnings, %d fallen, %d stuck, least rolled per "
                "10 s %.1f, %.1f s wall\n",
                name.c_str(), r.balls, kSeconds, r.worstGap, r.earnings, r.fallen, r.stuck, r.leastRolledPerWindow,
                wall);
    RecordProperty("worst_coin_gap_s", std::to_string(r.worstGap));
    EXPECT_EQ(r.balls, balls);
    EXPECT_LE(r.worstGap, kMostSecondsBetweenEarnings) << name;
    EXPECT_EQ(r.fallen, 0) << name;
    EXPECT_EQ(r.stuck, 0) << name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, CirculationTest, ::testing::ValuesIn(AllLayouts()),
                         [](const ::testing::TestParamInfo<Layout>& param) {
                             return param.param.name.empty() ? std::string("FallbackRing") : param.param.name;
                         });

} // namespace
