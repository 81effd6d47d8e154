/*
 * Runs a headless engine runtime from start to shutdown and checks what the run leaves behind:
 * event order, frame count, wall clock, exit code, saved prefs and the dumped state. The fixture
 * builds its options on a temporary folder. Install gives the runtime a scene builder that adds a
 * Probe, so it has to be called before Run or Start. Probe then reports engine callbacks through
 * gEvents, which SetUp points at the list of the current fixture.
 */
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// AddComponent<Probe>() builds the component without arguments, so the list reaches it through a
// global. It points into the running fixture and is valid only as long as that fixture lives.
std::vector<std::string>* gEvents = nullptr;

// Writes a key on quit, so the test can see the quit notification came before the flush.
class Probe : public engine::Component {
public:
    void Update() override { ++updates; }
    void OnApplicationFocus(bool f) override { gEvents->push_back(std::string("focus ") + (f ? "true" : "false")); }
    void OnApplicationPause(bool p) override { gEvents->push_back(std::string("pause ") + (p ? "true" : "false")); }
    void OnApplicationQuit() override {
        gEvents->push_back("quit");
        engine::PlayerPrefs::Store().SetInt("quitSeen", 1);
    }
    int updates = 0;
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        gEvents = &events;
        options.headless = true;
        options.saveDir = dir / "save";
        options.assetsDir = dir.path();
        options.clock = engine::DateTime{2026, 12, 20, 10, 0, 0};
    }
    void Install(engine::Runtime& runtime) {
        runtime.SetSceneBuilder([](engine::Scene& scene) { scene.CreateObject("probe").AddComponent<Probe>(); });
    }
    std::filesystem::path WriteScript(const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which closes the file,
        // so the text is written out before a Runtime opens the path.
        std::ofstream(dir / "run.txt") << text;
        return dir / "run.txt";
    }
    TempDir dir;
    engine::RuntimeOptions options;
    std::vector<std::string> events;
};

TEST_F(RuntimeTest, ScriptDrivesFramesEventsAndTheWallClock) {
    options.script = WriteScript("frames 3\nfocus false\nclock +3600\nwait 0.5\npause true\nquit\n");
    engine::Runtime runtime(options);
    Install(runtime);
    EXPECT_EQ(runtime.Run(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"focus false", "pause true", "quit"}));
    // 3 frames + 30 frames of wait + the frame that ran pause and quit.
    EXPECT_EQ(engine::Time::frameCount(), 34);
    // The wall clock moved with the frames, plus the hour spent away.
    EXPECT_EQ(engine::WallClock::Now().hour, 11);
    // 34 frames of 1/60 s add about 0.57 s to 10:00:00 plus 3600 s, which is still within the
    // second 11:00:00.
    EXPECT_EQ(engine::WallClock::Now().second, 0);
}

TEST_F(RuntimeTest, FrameAndSecondBudgetsEndTheRun) {
    options.frames = 7;
    engine::Runtime runtime(options);
    Install(runtime);
    EXPECT_EQ(runtime.Run(), 0);
    EXPECT_EQ(engine::Time::frameCount(), 7);

    engine::RuntimeOptions timed = options;
    // The copy still carries the budget of 7 frames, which would end the run before 2 s / 0.1 s =
    // 20 frames.
    timed.frames.reset();
    timed.seconds = 2;
    timed.dt = 0.1;
    engine::Runtime second(timed);
    Install(second);
    EXPECT_EQ(second.Run(), 0);
    // 20 and not 27: the count starts again with the second runtime.
    EXPECT_EQ(engine::Time::frameCount(), 20);
}

TEST_F(RuntimeTest, QuitNotificationComesBeforeTheLastFlushAndTheDump) {
    options.frames = 2;
    options.dumpState = dir / "state.json";
    {
        engine::Runtime runtime(options);
        Install(runtime);
        runtime.AddStateWriter("probe", [] { return nlohmann::json{{"ok", true}}; });
        ASSERT_EQ(runtime.Run(), 0);
    }
    // The block above has destroyed the runtime, so this store reads what reached the folder, not
    // values still held in memory.
    auto store = engine::PrefsStore::Open(options.saveDir, nullptr);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("quitSeen"), 1);
    std::ifstream in(options.dumpState);
    nlohmann::json state = nlohmann::json::parse(in);
    EXPECT_EQ(state["frameCount"], 2);
    EXPECT_EQ(state["probe"]["ok"], true);
}

TEST_F(RuntimeTest, BadScriptStopsBeforeTheFirstFrameWithCode2) {
    options.script = WriteScript("wait 1\nfly away\n");
    engine::Runtime runtime(options);
    Install(runtime);
    std::string error;
    int code = 0;
    EXPECT_FALSE(runtime.Start(&error, &code));
    EXPECT_EQ(code, 2);
    EXPECT_EQ(error, "script line 2: unknown command 'fly'");
    EXPECT_FALSE(std::filesystem::exists(options.saveDir / "save.db"));
}

TEST_F(RuntimeTest, SecondInstanceOnTheSameSaveFolderRefuses) {
    engine::Runtime first(options);
    Install(first);
    // Start without Run keeps the save folder in use until Shutdown below. The second runtime gets
    // code 1, which tells this refusal apart from the 2 of a bad script.
    ASSERT_TRUE(first.Start(nullptr));
    engine::Runtime second(options);
    std::string error;
    int code = 0;
    EXPECT_FALSE(second.Start(&error, &code));
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(error.empty());
    first.Shutdown();
}

TEST_F(RuntimeTest, MissingAssetsFolderIsLoggedAndTheRunGoesOn) {
    engine::LogCapture capture;
    options.assetsDir = dir / "nowhere";
    options.frames = 1;
    engine::Runtime runtime(options);
    Install(runtime);
    EXPECT_EQ(runtime.Run(), 0);
    EXPECT_EQ(capture.CountContaining("assets folder not found: "), 1u);
}

} // namespace
