/*
 * Runs coroutines on a host component and steps frames by hand, checking from a log of strings
 * when each one resumes. StartRoutine runs a routine up to its first wait, and later frames carry
 * it on through the shared RoutineScheduler. Most tests go through Runtime::Step, with one calling
 * the scheduler's two phases itself. The scheduler is a singleton, so the fixture resets the
 * engine first and clears the routines at the end.
 */
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/EngineReset.h"
#include "engine/platform/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Routine;

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetForRun();
        host = &scene.CreateObject("host").AddComponent<engine::Component>();
    }
    // Runs before the fixture's members are destroyed, so no routine is left waiting on a host or
    // log that has gone.
    void TearDown() override { engine::RoutineScheduler::Instance().Clear(); }
    // One real frame of `dt` seconds.
    void Frame(double dt = 0.1) { frames.Step(dt); }
    engine::Scene scene;
    engine::Runtime frames{scene};
    engine::Component* host = nullptr;
    std::vector<std::string> log;
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    // A coroutine lambda's captures live in the lambda object, not in the coroutine's frame. `r`
    // therefore has to be a named local that outlives the frames below: calling a temporary lambda
    // would leave the resumed body with a dangling `this`.
    auto r = [this]() -> Routine {
        log.push_back("a");
        co_await engine::NextFrame();
        log.push_back("b");
    };
    host->StartRoutine(r());
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(engine::RoutineScheduler::Instance().RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitsForGameTimeRealTimeAndPredicates) {
    bool flag = false;
    auto r = [&]() -> Routine {
        co_await engine::Seconds(0.25);
        log.push_back("game");
        co_await engine::Until([&] { return flag; });
        log.push_back("until");
        co_await engine::RealSeconds(0.2);
        log.push_back("real");
    };
    host->StartRoutine(r());
    // Two frames of 0.1 s bring game time to 0.2, short of the 0.25 waited for. The third passes
    // it.
    Frame();
    Frame();
    EXPECT_TRUE(log.empty());
    Frame();  // t = 0.3
    EXPECT_EQ(log, (std::vector<std::string>{"game"}));
    Frame();
    Frame();
    EXPECT_EQ(log.size(), 1u);
    flag = true;
    // The predicate holds in this frame, so the routine goes on and its real-time wait of 0.2 s
    // begins here.
    Frame();
    EXPECT_EQ(log.back(), "until");
    engine::Time::SetTimeScale(0);  // game time stops, real time does not
    Frame();
    EXPECT_EQ(log.back(), "until");
    // This frame brings the real wait to about 0.2 s, where rounding could decide either way, so
    // the check comes after the next one, at 0.3.
    Frame();
    Frame();
    EXPECT_EQ(log.back(), "real");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
    auto child = [this]() -> Routine {
        log.push_back("child-1");
        co_await engine::NextFrame();
        log.push_back("child-2");
    };
    auto parent = [&]() -> Routine {
        log.push_back("parent-1");
        co_await child();
        log.push_back("parent-2");
    };
    host->StartRoutine(parent());
    EXPECT_EQ(log, (std::vector<std::string>{"parent-1", "child-1"}));
    // One frame ends the child and carries on into the parent, with no extra frame between them.
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"parent-1", "child-1", "child-2", "parent-2"}));
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame) {
    auto r = [this]() -> Routine {
        co_await engine::EndOfFrame();
        log.push_back("end");
    };
    // The phases are called by hand because Step would run them all, and the log has to be read
    // between ResumeFrame and ResumeEndOfFrame.
    engine::Time::BeginFrame(0.1);
    host->StartRoutine(r());
    engine::RoutineScheduler::Instance().ResumeFrame();
    EXPECT_TRUE(log.empty());
    engine::RoutineScheduler::Instance().ResumeEndOfFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"end"}));
}

TEST_F(RoutineTest, StopsByHandleByNameAndWithTheHost) {
    // The tag is taken by value so that it is stored in the coroutine's frame and lasts through
    // its waits.
    auto forever = [this](std::string tag) -> Routine {
        for (;;) {
            log.push_back(tag);
            co_await engine::NextFrame();
        }
    };
    engine::RoutineHandle a = host->StartRoutine(forever("a"));
    host->StartRoutine(forever("b"), "named");
    auto& other = scene.CreateObject("other").AddComponent<engine::Component>();
    other.StartRoutine(forever("c"));
    // Each routine logged its tag once as it started, and those entries are dropped here.
    log.clear();

    host->StopRoutine(a);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c"}));
    host->StopRoutine("named");
    engine::Destroy(other.gameObject());
    Frame();
    // The frame above takes in the destruction of `other`, so the check starts from the frame
    // after it.
    log.clear();
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(engine::RoutineScheduler::Instance().IsRunning(a));
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    // Filled in when StartRoutine returns. The routine waits a frame before it uses the handle,
    // since in its first stretch the handle would still be empty.
    engine::RoutineHandle self;
    auto r = [&]() -> Routine {
        co_await engine::NextFrame();
        // Stopping doesn't cut the running stretch short: the routine still logs "after-stop" and
        // ends at its next wait.
        host->StopRoutine(self);
        log.push_back("after-stop");
        co_await engine::NextFrame();
        log.push_back("never");
    };
    self = host->StartRoutine(r());
    Frame();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"after-stop"}));
}

TEST_F(RoutineTest, AFailingRoutineEndsWithAnError) {
    auto r = []() -> Routine {
        co_await engine::NextFrame();
        // The exception must end this routine alone and not escape from Frame.
        throw std::runtime_error("boom");
    };
    host->StartRoutine(r());
    Frame();
    EXPECT_EQ(engine::RoutineScheduler::Instance().RunningCount(), 0u);
}

} // namespace
