#include "support/RunGyrell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// The developer overlay drawn over a real GL context (offscreen): its buttons open the menu and
// run the commands, and only the developer configuration has it.
class DevOverlayRunTest : public ::testing::Test {
protected:
    // Taps at (x, y) pixels from the top left of the 540 × 960 window; scripts count from the
    // bottom left.
    static std::string Tap(int x, int y) {
        return "drag " + std::to_string(x) + " " + std::to_string(960 - y) + " " + std::to_string(x) + " " +
               std::to_string(960 - y) + " 0.1\nwait 0.3\n";
    }
    RunResult Run(const std::string& script, bool developer) {
        std::ofstream(dir / "run.txt") << "wait 1\n" << script << "quit\n";
        std::filesystem::remove_all(dir / "save");
        // In the sanitizer build the leak checker's thread stop crashes on the software GL
        // driver's threads when the game is started from this (instrumented) test process, so
        // the child runs without it.
        const char* before = std::getenv("ASAN_OPTIONS");
        const std::string saved = before ? before : "";
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        RunResult run = RunGyrell("--offscreen --save-dir '" + (dir / "save").string() + "' --assets '" GYRELL_SOURCE_DIR
                         "/assets' --clock 2026-12-20T10:00:00 --script '" + (dir / "run.txt").string() +
                         "' --dump-state '" + (dir / "state.json").string() + "'" + (developer ? " --dev" : ""));
        if (before) setenv("ASAN_OPTIONS", saved.c_str(), 1);
        else unsetenv("ASAN_OPTIONS");
        return run;
    }
    int Balls() const {
        std::ifstream in(dir / "state.json");
        return static_cast<int>(nlohmann::json::parse(in)["worlds"]["list"][0]["balls"].size());
    }
    TempDir dir;
};

TEST_F(DevOverlayRunTest, TheDebugButtonOpensTheGridAndTheSummonButtonSummons) {
    // "Debug" at the top right, then the third command of the grid, "召唤-X".
    const std::string taps = Tap(485, 25) + Tap(140, 175) + "wait 1.5\n";
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "--dev" : "shipped");
        RunResult run = Run(taps, developer);
        if (run.exitCode == 1 && run.Has("--headless")) GTEST_SKIP() << "no GL context: " << run.output;
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_FALSE(run.Has("developer overlay off")) << run.output;
        EXPECT_FALSE(run.Has("no font with Chinese glyphs")) << run.output;
        EXPECT_EQ(Balls(), developer ? 2 : 1);
    }
}

} // namespace
