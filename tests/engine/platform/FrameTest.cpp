/*
 * Checks the order of a frame's phases, the carrying of fixed-step time between frames, and the
 * timing figures in the state dump. Small components append a word to one shared log through gLog,
 * so the order of the log is the order in which the frame ran them. Each test drives a Runtime, by
 * single Step calls or by Run with a frame limit.
 */
#include "engine/animation/AnimationDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/platform/EngineReset.h"
#include "engine/platform/FrameProfile.h"
#include "engine/platform/Runtime.h"
#include "engine/tween/TransformTweens.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Points at the running fixture's log and is null outside a test. The components write through it
// unchecked, so they may run only between SetUp and TearDown.
std::vector<std::string>* gLog = nullptr;

// Writes down where in the frame each of its notifications arrives.
class Probe : public engine::Component {
public:
    void Start() override { StartRoutine(EveryFrame()); }
    void Update() override {
        gLog->push_back("update");
        if (doomed) {
            engine::Destroy(*doomed);
            // Cleared so that later updates do not destroy the same object again.
            doomed = nullptr;
        }
        if (tweenNow) {
            // The tween lasts 0.05 s, less than the 0.1 s frame, so it completes in the frame that
            // starts it.
            engine::DOMove(transform(), {1, 0, 0}, 0.05f).OnComplete([] { gLog->push_back("tween"); });
            tweenNow = false;
        }
    }
    void LateUpdate() override { gLog->push_back("lateUpdate"); }
    void OnGUI() override { gLog->push_back("gui"); }

    engine::GameObject* doomed = nullptr;
    bool tweenNow = false;

private:
    engine::Routine EveryFrame() {
        for (;;) {
            // Waiting first means the frame that starts the routine logs nothing from it. After
            // that, one turn of the loop spans one frame.
            co_await engine::NextFrame();
            gLog->push_back("routine");
            co_await engine::EndOfFrame();
            gLog->push_back("endOfFrame");
        }
    }
};

class Posed : public engine::AnimationDriver {
public:
    void AdvanceAnimation(float) override { gLog->push_back("animation"); }
};

class Doomed : public engine::Component {
public:
    void OnDestroy() override { gLog->push_back("destroyed"); }
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        // Resetting before the test as well as after it lets the frame count be checked as an
        // absolute number.
        engine::ResetForRun();
        gLog = &log;
    }
    void TearDown() override {
        gLog = nullptr;
        engine::ResetForRun();
        engine::WallClock::UseSystemClock();
    }
    std::vector<std::string> log;
};

TEST_F(FrameTest, EverySystemRunsInItsPhaseInTheFixedOrder) {
    engine::Scene scene;
    Probe& probe = scene.CreateObject("probe").AddComponent<Probe>();
    scene.CreateObject("posed").AddComponent<Posed>();
    engine::GameObject& doomed = scene.CreateObject("doomed");
    doomed.AddComponent<Doomed>();
    engine::Runtime frames(scene);
    frames.Step(0.1);  // Start and the routine's first wait
    // Drops what the warm-up frame logged, leaving just the second frame to compare.
    log.clear();

    probe.doomed = &doomed;
    probe.tweenNow = true;
    frames.Step(0.1);
    // The object is destroyed during update but "destroyed" comes last, because destruction waits
    // for the end of the frame.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "routine", "tween", "animation", "lateUpdate", "gui",
                                             "endOfFrame", "destroyed"}));
    EXPECT_EQ(engine::Time::frameCount(), 2);
    EXPECT_EQ(frames.profile().frames(), 2);
}

TEST_F(FrameTest, FixedStepsCarryTheRemainderToTheNextFrame) {
    engine::Scene scene;
    engine::Runtime frames(scene);
    // The cases share one Runtime, so their order matters. With steps of 0.02, 0.05 gives 2 and
    // leaves 0.01; 0.11 gives 5 and leaves 0.01; 0.015 gives none; 0.035 gives 1.
    const struct {
        double dt;
        int steps;
    } cases[] = {{0.05, 2}, {0.1, 5}, {0.005, 0}, {0.02, 1}};
    for (const auto& c : cases) {
        frames.Step(c.dt);
        EXPECT_EQ(frames.profile().fixedStepCount, c.steps) << "dt " << c.dt;
    }
}

TEST_F(FrameTest, TheStateDumpHoldsTheMeanAndMaxOfEveryPhase) {
    TempDir dir;
    engine::RuntimeOptions options;
    options.headless = true;
    options.saveDir = dir / "save";
    options.assetsDir = dir.path();
    options.frames = 5;
    options.dumpState = dir / "state.json";
    {
        // The inner scope ends the runtime before its dump is read.
        engine::Runtime runtime(options);
        ASSERT_EQ(runtime.Run(), 0);
    }
    std::ifstream in(options.dumpState);
    const nlohmann::json profile = nlohmann::json::parse(in)["frameProfile"];
    EXPECT_EQ(profile["frames"], 5);
    EXPECT_LE(profile["frame"]["meanMs"].get<double>(), profile["frame"]["maxMs"].get<double>());
    for (std::size_t i = 0; i < engine::kFramePhaseCount; ++i) {
        const std::string name(engine::FramePhaseName(static_cast<engine::FramePhase>(i)));
        // Must stop the test on failure: indexing a const json object with a missing key is
        // undefined.
        ASSERT_TRUE(profile["phases"].contains(name)) << name;
        const double mean = profile["phases"][name]["meanMs"];
        const double max = profile["phases"][name]["maxMs"];
        EXPECT_GE(mean, 0) << name;
        EXPECT_LE(mean, max) << name;
    }
}

} // namespace
