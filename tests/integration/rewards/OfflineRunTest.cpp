#include "support/RunGyrell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// The offline earnings as a player meets them: the real binary, a fixed wall clock and a
// scripted absence.
class OfflineRunTest : public ::testing::Test {
protected:
    std::string Common(const std::string& clock) const {
        return "--headless --save-dir '" + (dir / "save").string() + "' --assets '" GYRELL_SOURCE_DIR
               "/assets' --clock " + clock + " --dump-state '" + (dir / "state.json").string() + "'";
    }
    std::string Script(const std::string& text) {
        std::ofstream(dir / "run.txt") << text;
        return " --script '" + (dir / "run.txt").string() + "'";
    }
    nlohmann::json State() const {
        std::ifstream in(dir / "state.json");
        return nlohmann::json::parse(in);
    }
    // The absence the game measured, from its "passTime N" line; -1 when there is none.
    static long long PassTime(const std::string& output) {
        const std::string line = "[info] passTime ";
        std::size_t at = output.find(line);
        return at == std::string::npos ? -1 : std::stoll(output.substr(at + line.size()));
    }
    TempDir dir;
};

TEST_F(OfflineRunTest, AScriptedAbsencePaysAShareAndOpensTheOffer) {
    RunResult run = RunGyrell(Common("2026-12-20T10:00:00") +
                              Script("wait 1\nfocus false\nframes 1\nclock +120\nfocus true\nwait 2\nquit\n"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Has("[info] OnApplicationFocus False")) << run.output;
    const long long away = PassTime(run.output);
    EXPECT_TRUE(away == 120 || away == 121) << run.output;  // one frame passes while away

    nlohmann::json state = State();
    nlohmann::json offline = state["offline"];
    EXPECT_EQ(offline["enabled"], true);
    ASSERT_EQ(offline["window"]["open"], true) << offline.dump();
    const double reward = offline["window"]["reward"];
    EXPECT_GT(reward, 0);
    EXPECT_FALSE(offline["window"]["txtCount"].get<std::string>().empty());
    // A tenth of the offer was paid into the current world's wallet (which balls may have
    // added to since).
    const int current = state["worlds"]["current"];
    const double coins = state["worlds"]["list"][current - 1]["coins"];
    EXPECT_GE(coins, 0.1 * reward - 1e-6) << state["worlds"].dump();
}

// Focus loss reaches the game before the script's next command: a clock jump right after it
// is all time away.
TEST_F(OfflineRunTest, AClockJumpRightAfterFocusLossIsTimeAway) {
    RunResult run =
        RunGyrell(Common("2026-12-20T10:00:00") + Script("wait 1\nfocus false\nclock +7200\nfocus true\nwait 2\nquit\n"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(PassTime(run.output), 7200) << run.output;
    EXPECT_EQ(State()["offline"]["window"]["open"], true);
}

TEST_F(OfflineRunTest, AnAbsenceBetweenRunsIsCappedAtFiveMinutes) {
    RunResult first = RunGyrell(Common("2026-12-20T10:00:00") + " --seconds 2");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(PassTime(first.output), -1) << first.output;  // a first start measures nothing
    EXPECT_FALSE(State()["offline"]["window"]["open"]);

    RunResult later = RunGyrell(Common("2026-12-20T12:00:02") + " --seconds 2");
    ASSERT_EQ(later.exitCode, 0) << later.output;
    EXPECT_NEAR(static_cast<double>(PassTime(later.output)), 7200, 1) << later.output;
    nlohmann::json offline = State()["offline"];
    ASSERT_EQ(offline["window"]["open"], true) << offline.dump();
    const double capped = offline["window"]["reward"];

    // The same income over a short absence: the offer scales with the seconds away.
    RunResult shortAway = RunGyrell(Common("2026-12-20T12:01:44") + " --seconds 2");
    const long long away = PassTime(shortAway.output);
    ASSERT_NEAR(static_cast<double>(away), 100, 1) << shortAway.output;
    const double shortReward = State()["offline"]["window"]["reward"];
    EXPECT_NEAR(capped / shortReward, 300.0 / static_cast<double>(away), 1e-9);
}

} // namespace
