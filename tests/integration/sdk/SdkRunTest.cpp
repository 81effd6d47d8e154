// The publisher layer as a player's run sees it: the real binary, its log and the analytics
// record in the save folder.

#include "support/RunGyrell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Every test gets its own TempDir, so no save carries over between tests, while several Run calls
// inside one test share the same save folder.
class SdkRunTest : public ::testing::Test {
protected:
    // The clock is pinned so that the time stamps in the record can be compared letter for letter.
    // `extra` is appended unquoted and may therefore hold several options.
    RunResult Run(const std::string& extra) {
        return RunGyrell("--headless --clock 2026-12-20T10:00:00 --save-dir '" + (dir / "save").string() +
                         "' --assets '" GYRELL_SOURCE_DIR "/assets' " + extra);
    }
    // A file that could not be opened adds nothing to the stream, so the result is an empty string
    // and the searches in the tests fail with it.
    std::string Record() const {
        std::ifstream in(dir / "save/analytics.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    TempDir dir;
};

TEST_F(SdkRunTest, FirstStartRunsTheWholeFlowAndRecordsMinuteZero) {
    RunResult run = Run("--frames 10");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Has(" ZPSDKBundle/ZPSDKBundle: === SDK初始化完成 ===")) << run.output;
    std::string record = Record();
    EXPECT_NE(record.find(R"({"time":"2026-12-20T10:00:00","service":"GameAnalytics","kind":"design","name":"minutes_thousand:0"})"),
              std::string::npos)
        << record;
    EXPECT_NE(record.find(R"("name":"minutes:0")"), std::string::npos);
    EXPECT_NE(record.find(R"("name":"FloorUnlock:0001_001")"), std::string::npos);
    EXPECT_NE(record.find(R"("service":"Singular","kind":"event","name":"level_Total_Count")"), std::string::npos);
}

// The run starts at 10:00:00 and 660 seconds take it to 10:11:00, a minute beyond the ten-minute
// mark, whose event must carry the time 10:10:00.
TEST_F(SdkRunTest, ElevenMinutesReachTheTenMinuteEvents) {
    ASSERT_EQ(Run("--seconds 660").exitCode, 0);
    std::string record = Record();
    EXPECT_NE(record.find(R"("time":"2026-12-20T10:10:00","service":"Singular","kind":"event","name":"minutes_10")"),
              std::string::npos)
        << record;
    EXPECT_NE(record.find(R"("name":"minutes_thousand:10")"), std::string::npos);
}

TEST_F(SdkRunTest, OnlyIosAsksForTrackingAuthorisation) {
    RunResult desktop = Run("--frames 10");
    EXPECT_FALSE(desktop.Has("开始ATT请求流程"));
    RunResult ios = Run("--frames 10 --platform ios");
    EXPECT_TRUE(ios.Has("开始ATT请求流程")) << ios.output;
    EXPECT_TRUE(ios.Has("=== SDK初始化完成 ==="));
}

} // namespace
