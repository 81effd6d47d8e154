/*
 * Drives the developer build with small text scripts and checks the demo window through the JSON
 * state each run leaves behind. RunScript writes the script, runs the game and returns the parsed
 * dump; Window then picks one window out of it and Find searches that window's control tree. The
 * output and exit code are kept in the fixture and describe only the latest run, so they have to
 * be checked before the next RunScript.
 */
#include "support/RunGyrell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// Runs the developer build with a script and reads the state dump it leaves.
class WindowsDumpTest : public ::testing::Test {
protected:
    nlohmann::json RunScript(const std::string& script, const std::string& extra = "") {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the script before the game is started on it.
        std::ofstream(dir / "run.txt") << script;
        const std::string dump = (dir / "state.json").string();
        RunResult run = RunGyrell("--headless --dev --save-dir '" + (dir / "save").string() + "' --assets '" GYRELL_SOURCE_DIR
                                  "/assets' --script '" + (dir / "run.txt").string() + "' --dump-state '" + dump + "' " +
                                  extra);
        output = run.output;
        exitCode = run.exitCode;
        std::ifstream in(dump);
        // With exceptions turned off, a missing or malformed dump gives a discarded value instead
        // of a throw; is_object() is false for it, which a test can assert on.
        return nlohmann::json::parse(in, nullptr, false);
    }
    // The control named `name` anywhere below `controls`, or null json.
    static nlohmann::json Find(const nlohmann::json& controls, const std::string& name) {
        // Depth first: a control is compared before its children, and its whole subtree is
        // searched before the next sibling, so the earliest of several equal names wins.
        for (const nlohmann::json& control : controls) {
            if (control.value("name", "") == name) return control;
            if (control.contains("children"))
                if (nlohmann::json found = Find(control["children"], name); !found.is_null()) return found;
        }
        return nullptr;
    }
    static nlohmann::json Window(const nlohmann::json& state, const std::string& name) {
        for (const nlohmann::json& window : state["windows"])
            if (window["name"] == name) return window;
        return nullptr;
    }

    TempDir dir;
    std::string output;
    int exitCode = -1;
};

TEST_F(WindowsDumpTest, TheOpenWindowsAreDumpedInOpeningOrderWithTheirControls) {
    nlohmann::json state = RunScript("frames 10\nkey f2\nframes 30\n");
    ASSERT_EQ(exitCode, 0) << output;
    ASSERT_TRUE(state.is_object()) << output;
    nlohmann::json demo = Window(state, "WidgetDemoWindow");
    ASSERT_FALSE(demo.is_null()) << state["windows"].dump(1);
    EXPECT_EQ(demo["object"], "Win_WidgetDemoWindow");
    const nlohmann::json& controls = demo["controls"];
    nlohmann::json press = Find(controls, "mBtnPress");
    // Had Find returned null, indexing this non-const value would give null again, so a missing
    // control fails the comparison rather than throwing.
    EXPECT_EQ(press["active"], true);
    EXPECT_EQ(press["interactable"], true);
    EXPECT_EQ(Find(press["children"], "Label")["text"], "Press");
    EXPECT_EQ(Find(controls, "mTxtCount")["text"], "0");
    EXPECT_FLOAT_EQ(Find(controls, "mBarFill")["fillAmount"].get<float>(), 0.25f);
    EXPECT_EQ(Find(controls, "mList")["children"][0]["children"].size(), 3u);  // the rows
    // F2 again closes it.
    state = RunScript("frames 10\nkey f2\nframes 30\nkey f2\nframes 30\n");
    EXPECT_TRUE(Window(state, "WidgetDemoWindow").is_null());
}

TEST_F(WindowsDumpTest, ScriptedTapsPressTheDemosControlsThroughThePointer) {
    nlohmann::json state = RunScript(
        "frames 10\nkey f2\nframes 40\n"
        "tap Win_WidgetDemoWindow/mBtnPress\nframes 10\n"
        "tap Win_WidgetDemoWindow/mBtnAddRow\nframes 30\n"
        "tap Win_WidgetDemoWindow/mBtnNothing\nframes 5\n");
    EXPECT_EQ(exitCode, 3) << output;  // the run goes on past a missing control, then says so
    EXPECT_NE(output.find("script line 8: no control Win_WidgetDemoWindow/mBtnNothing"), std::string::npos) << output;
    nlohmann::json demo = Window(state, "WidgetDemoWindow");
    ASSERT_FALSE(demo.is_null()) << output;
    // Measured against the untouched window of the test above: one press takes the count from 0 to
    // 1 and the bar from 0.25 to 0.5, and the added row makes 4 out of 3.
    EXPECT_EQ(Find(demo["controls"], "mTxtCount")["text"], "1");
    EXPECT_FLOAT_EQ(Find(demo["controls"], "mBarFill")["fillAmount"].get<float>(), 0.5f);
    EXPECT_EQ(Find(demo["controls"], "mList")["children"][0]["children"].size(), 4u);

    // Holding the button for a second ticks it about every tenth of a second after 0.6 s.
    state = RunScript("frames 10\nkey f2\nframes 40\nhold Win_WidgetDemoWindow/mBtnPress 1\nframes 90\n");
    ASSERT_EQ(exitCode, 0) << output;
    const int presses = std::stoi(Find(Window(state, "WidgetDemoWindow")["controls"], "mTxtCount")["text"].get<std::string>());
    // One second held leaves 0.4 s after the delay, about four ticks at a tenth of a second; the
    // bounds leave room on both sides for frame timing.
    EXPECT_GE(presses, 3);
    EXPECT_LE(presses, 6);

    // The close button closes the window: no window is left open.
    state = RunScript("frames 10\nkey f2\nframes 40\ntap Win_WidgetDemoWindow/mBtnClose\nframes 40\n");
    EXPECT_TRUE(Window(state, "WidgetDemoWindow").is_null());
}

} // namespace
