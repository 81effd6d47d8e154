/*
 * Starts the real game twice on one save directory and checks that the second run resumes the
 * world the first one created. Each start writes its own state dump, which is read back only after
 * that run has exited with 0.
 */
#include "support/RunGyrell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

namespace {

class ModelStartTest : public ::testing::Test {
protected:
    RunResult Start(const std::string& dumpName) {
        // The save directory and the clock are the same for each call, so only the dump name
        // differs between runs.
        return RunGyrell("--headless --frames 60 --clock 2024-05-01T12:00:00 --save-dir '" + (dir / "save").string() +
                         "' --assets '" GYRELL_SOURCE_DIR "/assets' --dump-state '" + (dir / dumpName).string() + "'");
    }
    nlohmann::json Worlds(const std::string& dumpName) {
        std::ifstream in(dir / dumpName);
        // Parsing throws when the dump is missing or empty, which fails the test.
        return nlohmann::json::parse(in)["worlds"];
    }
    static std::size_t Occurrences(const std::string& text, const std::string& part) {
        std::size_t count = 0;
        // Moving on by one character counts overlapping matches too: "aa" occurs twice in "aaa".
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }
    TempDir dir;
};

TEST_F(ModelStartTest, AFreshStartCreatesWorldOneWithOneBallAndASecondStartKeepsIt) {
    RunResult first = Start("first.json");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(Occurrences(first.output, "[info] Init Fac Data\n"), 1u) << first.output;
    EXPECT_FALSE(first.Has("[error]")) << first.output;
    nlohmann::json worlds = Worlds("first.json");
    EXPECT_EQ(worlds["current"], 1);
    ASSERT_FALSE(worlds["list"].empty());
    const nlohmann::json& world = worlds["list"][0];
    EXPECT_EQ(world["id"], 1);
    EXPECT_EQ(world["unlocked"], true);
    EXPECT_EQ(world["layout"], 1);
    EXPECT_EQ(world["summons"], 1);
    ASSERT_EQ(world["balls"].size(), 1u);
    EXPECT_EQ(world["balls"][0]["level"], 1);
    EXPECT_EQ(world["balls"][0]["place"], 0);
    EXPECT_EQ(world["balls"][0]["special"], false);
    for (std::size_t i = 1; i < worlds["list"].size(); ++i) EXPECT_EQ(worlds["list"][i]["unlocked"], false) << i;
    EXPECT_EQ(worlds["buffs"]["profit"]["open"], false);

    RunResult second = Start("second.json");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_FALSE(second.Has("Init Fac Data")) << second.output;
    // Compares the whole world object, so a reset or a second first ball would show up here.
    EXPECT_EQ(Worlds("second.json")["list"][0], world);
}

} // namespace
