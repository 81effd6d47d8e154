/*
 * Steps frame time by hand to check a repeating countdown and the helpers that run callbacks or
 * routines on the frame loop. Countdown tests begin a frame and tick the timer themselves; the
 * routine tests step a whole frame or resume the scheduler phase by phase. The scheduler is
 * shared, so it is emptied after each test.
 */
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/EngineReset.h"
#include "engine/platform/Runtime.h"
#include "framework/FrameworkReset.h"
#include "framework/timing/CoDelegator.h"
#include "framework/timing/CountDown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TimingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetForRun();
        Tansy::ResetForRun();
    }
    // Routines left running may refer to locals of the finished test.
    void TearDown() override { engine::RoutineScheduler::Instance().Clear(); }
    // One real frame of `dt` seconds.
    void Frame(double dt = 0.4) { frames.Step(dt); }
    engine::Scene scene;
    // Must be declared after the scene it is built on, since members are initialised in order of
    // declaration.
    engine::Runtime frames{scene};
};

// Carrying the 0.2 s over would bring the timer back to about 1.0 s at the fifth tick already.
TEST_F(TimingTest, CountDownDropsTheOvershoot) {
    int runs = 0;
    Tansy::CountDown timer(1.0f, [&] { ++runs; });
    std::vector<int> runsAfterTick;
    for (int i = 0; i < 6; ++i) {
        engine::Time::BeginFrame(0.4);
        timer.Tick();
        runsAfterTick.push_back(runs);
    }
    // 1.2 s at the third tick; the 0.2 s past the period are dropped, so again at the sixth.
    EXPECT_EQ(runsAfterTick, (std::vector<int>{0, 0, 1, 1, 1, 2}));
}

// A paused tick adds nothing, so 0.8 s stays until the timer resumes and 1.2 s fires it. TryStart
// leaves a running period at 0.4 s, while Start sets it back to 0. A zero period fires on each
// tick, however short the frame.
TEST_F(TimingTest, CountDownPauseResumeStartAndZeroPeriod) {
    int runs = 0;
    Tansy::CountDown timer(1.0f, [&] { ++runs; });
    auto tick = [&] {
        engine::Time::BeginFrame(0.4);
        timer.Tick();
    };
    tick();
    tick();  // 0.8 s
    timer.Pause();
    tick();
    EXPECT_EQ(runs, 0);
    EXPECT_FLOAT_EQ(timer._mCurTime, 0.8f);
    timer.Resume();
    tick();  // 1.2 s
    EXPECT_EQ(runs, 1);
    tick();
    timer.TryStart();  // running: the period goes on
    EXPECT_FLOAT_EQ(timer._mCurTime, 0.4f);
    timer.Start();
    EXPECT_FLOAT_EQ(timer._mCurTime, 0.0f);

    Tansy::CountDown everyTick(0.0f, [&] { ++runs; });
    runs = 0;
    for (int i = 0; i < 3; ++i) {
        engine::Time::BeginFrame(0.01);
        everyTick.Tick();
    }
    EXPECT_EQ(runs, 3);
}

// Requests made before the next frame share one routine, which ends once it has run them in the
// order they were made.
TEST_F(TimingTest, NextTickCallsRunTogetherInOrderWithOneRoutine) {
    std::vector<int> order;
    for (int i = 1; i <= 3; ++i) CoDelegator::NextTickCall([&order, i] { order.push_back(i); });
    EXPECT_EQ(engine::RoutineScheduler::Instance().RunningCount(), 1u);
    EXPECT_TRUE(order.empty());
    Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(engine::RoutineScheduler::Instance().RunningCount(), 0u);
    // A later request starts a new batch.
    CoDelegator::NextTickCall([&] { order.push_back(4); });
    Frame();
    EXPECT_EQ(order.back(), 4);
}

// The two scheduler phases are resumed separately because a full frame step would hide which of
// them ran the call.
TEST_F(TimingTest, WaitForEndCallRunsAtTheEndOfTheSameFrame) {
    bool ran = false;
    engine::Time::BeginFrame(0.1);
    CoDelegator::WaitForEndCall([&] { ran = true; });
    engine::RoutineScheduler::Instance().ResumeFrame();
    EXPECT_FALSE(ran);
    engine::RoutineScheduler::Instance().ResumeEndOfFrame();
    EXPECT_TRUE(ran);
}

TEST_F(TimingTest, RoutinesCanBeStoppedByName) {
    int steps = 0;
    // A coroutine lambda reads its captures from the lambda object, so this variable must stay
    // alive while the routine runs.
    auto forever = [&]() -> engine::Routine {
        for (;;) {
            ++steps;
            co_await engine::NextFrame();
        }
    };
    CoDelegator::StartRoutine(forever(), "loop");
    Frame();
    CoDelegator::StopRoutine("loop");
    Frame();
    // One step comes from starting the routine, which runs to its first wait, and one from the
    // first frame. The frame after the stop adds none.
    EXPECT_EQ(steps, 2);
}

} // namespace
