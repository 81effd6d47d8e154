#include "support/RunGyrell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// A fresh game, headless for two simulated minutes: the dump lists each ball view with its state
// and position, and each world's checkpoint earnings, which are exactly what its wallet holds.
TEST(SceneDumpTest, AFreshGameEarnsAndTheDumpShowsItsBallsAndEarnings) {
    TempDir dir;
    RunResult run = RunGyrell("--headless --seconds 120 --clock 2024-05-01T12:00:00 --save-dir '" +
                              (dir / "save").string() + "' --assets '" GYRELL_SOURCE_DIR "/assets' --dump-state '" +
                              (dir / "state.json").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Nothing goes wrong but, while a layout's track file is still being authored, its fallback ring.
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        if (line.find("[error]") != std::string::npos) {
            EXPECT_NE(line.find(".track:"), std::string::npos) << line;
        }
    std::ifstream in(dir / "state.json");
    nlohmann::json state = nlohmann::json::parse(in);
    const nlohmann::json& scene = state["scene"];
    EXPECT_EQ(scene["world"], 1);
    ASSERT_EQ(scene["balls"].size(), 1u);
    const nlohmann::json& ball = scene["balls"][0];
    EXPECT_EQ(ball["id"], 0);
    EXPECT_EQ(ball["level"], 1);
    EXPECT_EQ(ball["state"], "Physic");
    ASSERT_EQ(ball["position"].size(), 3u);
    EXPECT_GT(ball["position"][1].get<double>(), -50);

    ASSERT_EQ(scene["earnings"].size(), 1u);
    const nlohmann::json& earned = scene["earnings"][0];
    EXPECT_EQ(earned["world"], 1);
    EXPECT_GT(earned["passes"].get<long>(), 5);
    EXPECT_DOUBLE_EQ(earned["coins"].get<double>(), state["worlds"]["list"][0]["coins"].get<double>());
}

} // namespace
