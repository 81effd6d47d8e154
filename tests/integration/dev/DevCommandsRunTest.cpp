#include "support/RunGyrell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// The developer commands as a developer meets them: the real binary, keys from a script, and
// the state dump. Without --dev the same keys must do nothing.
class DevCommandsRunTest : public ::testing::Test {
protected:
    nlohmann::json Run(const std::string& script, bool developer) {
        std::ofstream(dir / "run.txt") << "wait 3\n" << script << "quit\n";
        std::filesystem::remove_all(dir / "save");
        RunResult run = RunGyrell("--headless --save-dir '" + (dir / "save").string() + "' --assets '" GYRELL_SOURCE_DIR
                                  "/assets' --clock 2026-12-20T10:00:00 --script '" + (dir / "run.txt").string() +
                                  "' --dump-state '" + (dir / "state.json").string() + "'" + (developer ? " --dev" : ""));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::ifstream in(dir / "state.json");
        return nlohmann::json::parse(in);
    }
    static const nlohmann::json& World(const nlohmann::json& state) { return state["worlds"]["list"][0]; }
    TempDir dir;
};

TEST_F(DevCommandsRunTest, KeysSummonAddMoneyAndSpeedUpOnlyInTheDeveloperConfiguration) {
    const std::string keys = "key x\nwait 0.5\nkey q\nwait 0.5\nkey s\nwait 0.5\n";
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "--dev" : "shipped");
        nlohmann::json state = Run(keys, developer);
        EXPECT_EQ(state["debug"]["isDebug"], developer);
        EXPECT_EQ(World(state)["balls"].size(), developer ? 2u : 1u);
        const double coins = World(state)["coins"];
        if (developer)
            EXPECT_GE(coins, 1e96);
        else
            EXPECT_LT(coins, 1e6);
        EXPECT_EQ(state["debug"]["timeScale"], developer ? 2.0 : 1.0);
        // The menu is registered in both configurations, in its order, C bound twice; only the
        // developer configuration keeps the status line.
        const nlohmann::json& menus = state["debug"]["menus"];
        ASSERT_EQ(menus.size(), 15u);
        EXPECT_EQ(menus[0], "60FPS");
        EXPECT_EQ(menus[3], "合成-C [c]");
        EXPECT_EQ(menus[6], "特殊球-C [c]");
        EXPECT_EQ(menus[7], "清除");
        EXPECT_EQ(menus[14], "飞行-T [t]");
        const std::string status = state["debug"]["statusLine"];
        if (developer)
            EXPECT_EQ(status.rfind("minute:0,totalcoins:", 0), 0u) << status;
        else
            EXPECT_EQ(status, "");
    }
}

TEST_F(DevCommandsRunTest, TheTimeScaleDoublesUpToEightAndThenStartsAgain) {
    const double expected[] = {1, 2, 4, 8, 1, 2};
    std::string keys;
    for (int presses = 0; presses < 6; ++presses) {
        SCOPED_TRACE(presses);
        nlohmann::json state = Run(keys + "wait 0.5\n", true);
        EXPECT_EQ(state["debug"]["timeScale"], expected[presses]);
        keys += "key s\nwait 0.1\n";
    }
}

TEST_F(DevCommandsRunTest, VFillsTheTrackAtTheTopLevelAndCIsMergeAndSpecialBall) {
    nlohmann::json state = Run("key v\nwait 30\n", true);
    const nlohmann::json& world = World(state);
    EXPECT_EQ(world["layout"], 16);
    ASSERT_EQ(world["balls"].size(), 35u);  // every place of the top layout
    int topLevel = 0;
    for (const auto& ball : world["balls"]) topLevel += ball["level"] == 16 ? 1 : 0;
    EXPECT_EQ(topLevel, 34);  // all but the first ball of the game
    EXPECT_EQ(state["scene"]["balls"].size(), 35u);

    // Z enlarges the track so level 1 may merge; three rolling balls of level 1 and one press
    // of C: a merge and the special ball.
    state = Run("key z\nwait 0.5\nkey x\nwait 0.5\nkey x\nwait 6\nkey c\nwait 3\n", true);
    EXPECT_EQ(World(state)["layout"], 2);
    EXPECT_EQ(World(state)["merges"], 1);
    ASSERT_EQ(World(state)["balls"].size(), 2u);
    EXPECT_EQ(World(state)["balls"][0]["level"], 2);
    EXPECT_EQ(World(state)["balls"][1]["special"], true);
}

TEST_F(DevCommandsRunTest, TCallsAFlyerAtOnce) {
    nlohmann::json state = Run("key t\nwait 1\n", true);
    EXPECT_EQ(state["flying"]["isShowFly"], true);
    EXPECT_EQ(state["flying"]["flying"], true);
    state = Run("key t\nwait 1\n", false);
    EXPECT_EQ(state["flying"]["isShowFly"], false);
}

} // namespace
