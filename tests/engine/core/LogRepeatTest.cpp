// The log file and stderr do not drown in one line repeated every frame.

#include "engine/core/Log.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

double gNow = 0;
double TestNow() { return gNow; }

class LogRepeatTest : public ::testing::Test {
protected:
    void SetUp() override {
        gNow = 1000;
        engine::Log::SetClockForTests(&TestNow);
        engine::Log::SetStderrEnabled(false);
        ASSERT_TRUE(engine::Log::OpenFile((mDir / "log.txt").string()));
    }
    void TearDown() override {
        engine::Log::CloseFile();
        engine::Log::SetStderrEnabled(true);
        engine::Log::SetClockForTests(nullptr);
    }
    std::vector<std::string> FileLines() const {
        std::vector<std::string> lines;
        std::ifstream in(mDir / "log.txt");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Frames at 64 a second (exact in binary): the same error every frame, a second line every 32nd.
    static void RunFrames(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            engine::Log::Error("error RefMap key:1");
            if (frame % 32 == 0) engine::Log::Warning("The save file /s/save.db could not be written: disk full.");
            gNow += 1.0 / 64.0;
        }
    }

    TempDir mDir;
};

TEST_F(LogRepeatTest, ALineRepeatedEveryFrameIsWrittenOnceThenSummarised) {
    engine::LogCapture capture;
    RunFrames(64 * 12);  // twelve seconds
    engine::Log::Info("a different line");
    engine::Log::Info("a different line");  // information lines are never held back
    engine::Log::FlushRepeats();

    // Every line still reaches the sinks.
    EXPECT_EQ(capture.Count("error RefMap key:1"), 768u);
    // Once, then one summary every five seconds: 767 repeats of the error, 23 of the warning.
    EXPECT_EQ(FileLines(), (std::vector<std::string>{
                               "[error] error RefMap key:1",
                               "[warning] The save file /s/save.db could not be written: disk full.",
                               "[error] error RefMap key:1 … repeated 319 times",
                               "[warning] The save file /s/save.db could not be written: disk full. … repeated 9 times",
                               "[error] error RefMap key:1 … repeated 320 times",
                               "[warning] The save file /s/save.db could not be written: disk full. … repeated 10 times",
                               "[info] a different line",
                               "[info] a different line",
                               "[error] error RefMap key:1 … repeated 128 times",
                               "[warning] The save file /s/save.db could not be written: disk full. … repeated 4 times",
                           }));
}

TEST_F(LogRepeatTest, ALineThatComesBackAfterAQuietSpellIsWrittenAgain) {
    engine::Log::Warning("focus lost");
    engine::Log::Warning("focus lost");
    gNow += engine::Log::kRepeatSummarySeconds + 2;
    engine::Log::Error("tick");  // the repeat's summary falls due here
    gNow += engine::Log::kRepeatSummarySeconds + 2;
    engine::Log::Error("tick");
    engine::Log::Warning("focus lost");
    EXPECT_EQ(FileLines(), (std::vector<std::string>{"[warning] focus lost", "[warning] focus lost … repeated 1 times",
                                                     "[error] tick", "[error] tick", "[warning] focus lost"}));
}

} // namespace
