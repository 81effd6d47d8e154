/*
 * Drives the event queue of Simulation through a hand-set clock and checks when, in what order and
 * how often events run. The usual path is to schedule a call, set the time, tick, then compare the
 * labels the calls appended to a string. Queue, clock, pools, hooks and models are static state
 * shared by the tests, so the fixture resets the simulation and the hook for plain calls around
 * each test. A reference to an event is good only until it has run, unless the event is cached or
 * reschedules itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "framework/sim/Simulation.h"

using Tansy::Simulation;
using Call = Simulation::Call;

namespace {

// Holds the label log that scheduled calls write to, so it must outlive every call still in the
// queue.
class SimulationTest : public ::testing::Test {
protected:
    // The execute hook is static per event class, so it is set to null by hand here. Only the hook
    // of Call is covered; a test that hooks another event class must clear that one itself.
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        Simulation::Reset();
        Simulation::Event<Call>::OnExecute = nullptr;
        mRun.clear();
    }
    // Queued actions capture the fixture or test locals, and the hook may too. Dropping both here
    // keeps a later tick from calling into objects that are gone.
    void TearDown() override {
        Simulation::Reset();
        Simulation::Event<Call>::OnExecute = nullptr;
    }

    // A call due `delay` seconds from now that records `label` when it runs.
    Call& ScheduleLabel(float delay, const std::string& label) {
        Call& call = Simulation::ScheduleCall(delay);
        call.Action = [this, label] { mRun += label; };
        return call;
    }

    // Moving the log out leaves it empty, so each result holds only the labels of its own tick.
    std::string TickAt(float time) {
        Simulation::SetManualTime(time);
        Simulation::Tick();
        return std::exchange(mRun, {});
    }

    std::string mRun;
};

// Equal due times are not first in, first out. The orders fit a binary heap in which the last
// entry replaces the removed root and a tie lets the right child rise: from A B C D, removing A
// puts D on top, C rises over it, and the run goes on as C, B, D. Code that needs a fixed order
// must use different delays.
TEST_F(SimulationTest, EqualDueTimesRunInHeapOrder) {
    struct Case {
        const char* labels;
        const char* order;
    };
    for (const Case& c : {Case{"ABCD", "ACBD"}, Case{"ABCDE", "ACEBD"}, Case{"AB", "AB"}}) {
        SCOPED_TRACE(c.labels);
        Simulation::Reset();
        for (const char* label = c.labels; *label; ++label) ScheduleLabel(0, std::string(1, *label));
        EXPECT_EQ(TickAt(0), c.order);
    }
}

// A running event has already left the heap, and what it adds with delay 0 still runs in the same
// tick.
TEST_F(SimulationTest, CallsScheduledWhileTickingJoinTheHeapOrder) {
    // Four calls due now; some schedule more as they run. Each case lists what every run
    // schedules (label, delay) and the labels run by the ticks at 0 and at 1.
    struct Spawn {
        float delay;
        std::string label;
    };
    struct Case {
        const char* name;
        std::map<std::string, std::vector<Spawn>> spawns;
        const char* atZero;
        const char* atOne;
    };
    // Trace of the first case: after A leaves, the heap is C B D, and E joins at the end as C B D
    // E. Removing C puts E on top, D rises over it, then B and E follow, which gives ACDBE.
    const std::vector<Case> cases = {
        {"A adds E now", {{"A", {{0, "E"}}}}, "ACDBE", ""},
        {"A, C and E add more",
         {{"A", {{0, "E"}}}, {"C", {{0, "F"}, {1, "G"}}}, {"E", {{1, "H"}}}},
         "ACDEBF", "HG"},
        {"B adds one later", {{"B", {{1, "E"}}}}, "ACBD", "E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Simulation::Reset();
        // The function is recursive because a spawned call may spawn again, as E does after A
        // added it. It is held by reference in the queued actions, so both ticks must happen
        // before it leaves scope. The label is copied since each call needs its own.
        std::function<void(const std::string&, float)> schedule = [&](const std::string& label, float delay) {
            Call& call = Simulation::ScheduleCall(delay);
            call.Action = [&, label] {
                mRun += label;
                auto spawns = c.spawns.find(label);
                if (spawns == c.spawns.end()) return;
                for (const Spawn& spawn : spawns->second) schedule(spawn.label, spawn.delay);
            };
        };
        for (const char* label : {"A", "B", "C", "D"}) schedule(label, 0);
        EXPECT_EQ(TickAt(0), c.atZero);
        EXPECT_EQ(TickAt(1), c.atOne);
    }
}

// The delay counts from the time of scheduling: at 10 with delay 1 the call is due at 11. It stays
// queued at 10.999, runs at exactly 11, and is not run again at 12.
TEST_F(SimulationTest, ACallRunsOnTheFirstTickAtOrAfterItsDueTime) {
    Simulation::SetManualTime(10);
    ScheduleLabel(1, "A");
    struct Step {
        float time;
        const char* run;
        int queued;
    };
    for (const Step& step : {Step{10, "", 1}, Step{10.5f, "", 1}, Step{10.999f, "", 1}, Step{11, "A", 0},
                             Step{12, "", 0}}) {
        SCOPED_TRACE(step.time);
        Simulation::SetManualTime(step.time);
        EXPECT_EQ(Simulation::Tick(), step.queued);
        EXPECT_EQ(std::exchange(mRun, {}), step.run);
    }
}

TEST_F(SimulationTest, DelayZeroOutsideATickWaitsForTheNextTick) {
    ScheduleLabel(0, "A");
    EXPECT_EQ(mRun, "");
    EXPECT_EQ(TickAt(0), "A");
}

// Delays start from the clock as Reset leaves it. At time 3 the calls with delays 0 and 2 are due
// and the one with delay 5 remains, so Tick returns 1.
TEST_F(SimulationTest, TickReturnsHowManyEventsRemain) {
    EXPECT_EQ(Simulation::Tick(), 0);
    ScheduleLabel(0, "A");
    ScheduleLabel(2, "B");
    ScheduleLabel(5, "C");
    Simulation::SetManualTime(3);
    EXPECT_EQ(Simulation::Tick(), 1);
    EXPECT_EQ(Simulation::QueuedCount(), 1);
    EXPECT_EQ(mRun, "AB");
}

// A cancelled call is taken off the queue without running, while a call with no action still
// counts as run.
TEST_F(SimulationTest, CancelledAndEmptyCallsAreTriggeredAccordingly) {
    // Cached calls go back to their pool after running, so they can be read afterwards.
    Call& cancelled = ScheduleLabel(0, "cancelled");
    cancelled.ShouldCache = true;
    cancelled.Cancel();
    Call& empty = Simulation::ScheduleCall(0);
    empty.ShouldCache = true;
    int hooked = 0;
    // The flag is checked inside the hook to pin the order: an event is marked as triggered before
    // its hook is called.
    Simulation::Event<Call>::OnExecute = [&](Call& call) {
        EXPECT_TRUE(call.IsTriggered);
        ++hooked;
    };

    EXPECT_EQ(Simulation::Tick(), 0);
    EXPECT_EQ(mRun, "");
    EXPECT_FALSE(cancelled.IsTriggered);
    EXPECT_FALSE(cancelled.IsCanceled); // cleaned up
    EXPECT_FALSE(cancelled.Action);
    EXPECT_TRUE(empty.IsTriggered);
    EXPECT_EQ(hooked, 1); // the hook runs only for the call that ran
}

// The tick returns the cached call to its pool, and the next request gets the same object. While
// that object is queued again, a further request must get another one.
TEST_F(SimulationTest, ACachedEventIsHandedOutAgain) {
    Call& cached = ScheduleLabel(0, "A");
    cached.ShouldCache = true;
    Simulation::Tick();
    Call& again = Simulation::ScheduleCall(0);
    EXPECT_EQ(&again, &cached);
    EXPECT_FALSE(again.IsTriggered); // ScheduleCall clears it
    EXPECT_NE(&Simulation::ScheduleCall(0), &cached);
}

// The event is handed in by ownership through Reschedule and never created by Schedule, so its
// class has no pool to go back to. The tick logs one error and lets it go.
TEST_F(SimulationTest, ACachedEventOfAClassWithoutPoolIsDropped) {
    struct LoneCall : Call {};
    engine::LogCapture capture;
    auto lone = std::make_unique<LoneCall>();
    lone->ShouldCache = true;
    Simulation::Reschedule(std::move(lone), 0);
    Simulation::Tick();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error,
                            "No Pool for: " + engine::FullTypeName(typeid(LoneCall))),
              1u);
    EXPECT_EQ(Simulation::QueuedCount(), 0);
}

// Runs happen at 0, 1 and 2. The second tick at 1 does nothing because the event is then due at 2,
// and the third run does not reschedule. The action must survive between runs; cleaning the event
// after the first one would leave the count at 1.
TEST_F(SimulationTest, AnEventThatReschedulesItselfStaysQueuedAndUncleaned) {
    int runs = 0;
    Call& repeating = Simulation::ScheduleCall(0);
    repeating.Action = [&] {
        ++runs;
        if (runs < 3) Simulation::Reschedule(repeating, 1);
    };
    for (float time : {0.f, 0.5f, 1.f, 1.f, 2.f, 3.f}) TickAt(time);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(Simulation::QueuedCount(), 0);
}

// Moving must replace the old entry rather than add one. The count stays 2, nothing runs at the
// old time 1, and the tick at 4 shows that no second entry was left behind.
TEST_F(SimulationTest, ReschedulingAQueuedEventMovesIt) {
    Call& moved = ScheduleLabel(1, "A");
    ScheduleLabel(2, "B");
    Simulation::Reschedule(moved, 3);
    EXPECT_EQ(Simulation::QueuedCount(), 2);
    EXPECT_EQ(TickAt(1), "");
    EXPECT_EQ(TickAt(2), "B");
    EXPECT_EQ(TickAt(3), "A");
    EXPECT_EQ(TickAt(4), "");
}

// The failing call is off the queue before it runs, so it is not retried. Only D remains, and the
// next tick works normally despite the exception.
TEST_F(SimulationTest, AThrowingEventEndsTheTickAndLeavesTheRestQueued) {
    ScheduleLabel(0, "A");
    Call& failing = Simulation::ScheduleCall(0);
    failing.Action = [] { throw std::runtime_error("event failed"); };
    ScheduleLabel(0, "C");
    ScheduleLabel(0, "D");

    // Heap order A, C, the failing call, D.
    EXPECT_THROW(Simulation::Tick(), std::runtime_error);
    EXPECT_EQ(std::exchange(mRun, {}), "AC");
    EXPECT_EQ(Simulation::QueuedCount(), 1);
    EXPECT_EQ(TickAt(0), "D");
}

TEST_F(SimulationTest, AHandleFindsItsEventOnlyWhileItIsQueuedOrRunning) {
    Call& call = ScheduleLabel(1, "A");
    Simulation::Handle<Call> handle(call);
    Simulation::Handle<Call> empty;
    EXPECT_EQ(handle.Get(), &call);
    EXPECT_FALSE(empty);

    bool foundWhileRunning = false;
    // Replaces the labelling action, so this call writes nothing to the log.
    call.Action = [&] { foundWhileRunning = handle.Get() == &call; };
    TickAt(1);
    EXPECT_TRUE(foundWhileRunning);
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(SimulationTest, AHandleCancelsSafely) {
    Simulation::Handle<Call> handle(ScheduleLabel(1, "A"));
    if (Call* call = handle.Get()) call->Cancel();
    EXPECT_EQ(TickAt(1), "");
    // After the run the handle is empty, so a late cancel touches nothing.
    EXPECT_EQ(handle.Get(), nullptr);
}

// The action goes on after Clear and still reads its captures, which live inside the event. The
// event must therefore not be destroyed until its action has returned. The tick at 1 proves that
// its new entry is gone as well.
TEST_F(SimulationTest, ClearingFromARunningEventKeepsThatEventAlive) {
    Call& clearing = Simulation::ScheduleCall(0);
    ScheduleLabel(0, "B");
    clearing.Action = [&] {
        Simulation::Reschedule(clearing, 1);
        Simulation::Clear(); // also drops the rescheduled event itself
        mRun += "cleared";
    };
    EXPECT_EQ(TickAt(0), "cleared");
    EXPECT_EQ(Simulation::QueuedCount(), 0);
    EXPECT_EQ(TickAt(1), "");
}

TEST_F(SimulationTest, CallWithArgsSpreadsItsArguments) {
    using Action = std::function<void(int, const std::string&)>;
    std::string got;
    auto& call = Simulation::Schedule<Simulation::CallWithArgs<Action>>(0);
    call.Action = [&](int count, const std::string& name) { got = name + std::to_string(count); };
    // std::any matches exact types only, so the text is wrapped as std::string; a bare literal
    // would be stored as a character pointer.
    call.args = {std::any(3), std::any(std::string("Ball"))};
    Simulation::Tick();
    EXPECT_EQ(got, "Ball3");
}

// The count is checked as well as each type, and no numeric conversion is tried: 1.5 holds a
// double and is refused for an int parameter.
TEST_F(SimulationTest, CallWithArgsThatDoNotFitIsLoggedAndSkipped) {
    using Action = std::function<void(int)>;
    struct Case {
        const char* name;
        std::vector<std::any> args;
        const char* log;
    };
    const std::vector<Case> cases = {
        {"too few", {}, "CallWithArgs: 0 arguments given, 1 expected; call skipped"},
        {"too many", {std::any(1), std::any(2)}, "CallWithArgs: 2 arguments given, 1 expected; call skipped"},
        {"wrong type", {std::any(1.5)}, "CallWithArgs: argument 0 is not a int; call skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture capture;
        bool called = false;
        auto& call = Simulation::Schedule<Simulation::CallWithArgs<Action>>(0);
        call.Action = [&](int) { called = true; };
        call.args = c.args;
        Simulation::Tick();
        EXPECT_FALSE(called);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error, c.log), 1u);
    }
}

// With the source at 100 the call is due at 102. Had the manual 500 counted, the first tick would
// have run it instead of returning 1.
TEST_F(SimulationTest, TheTimeSourceDecidesWhatIsDue) {
    float gameTime = 100;
    Simulation::SetTimeSource([&] { return gameTime; });
    ScheduleLabel(2, "A");
    Simulation::SetManualTime(500); // ignored while a source is set
    EXPECT_EQ(Simulation::Tick(), 1);
    gameTime = 102;
    EXPECT_EQ(Simulation::Tick(), 0);
    EXPECT_EQ(mRun, "A");

    Simulation::SetTimeSource(nullptr);
    Simulation::SetManualTime(7);
    EXPECT_FLOAT_EQ(Simulation::Now(), 7);
}

// A false precondition skips both Execute and the hook, so two scheduled gates give one run and
// one hook call.
TEST_F(SimulationTest, CustomEventsUseTheirPrecondition) {
    struct Gate : Simulation::Event<Gate> {
        bool mOpen = true;
        int* mRuns = nullptr;
        bool Precondition() override { return mOpen; }
        void Execute() override { ++*mRuns; }
    };
    int runs = 0;
    Gate& open = Simulation::Schedule<Gate>(0);
    open.mRuns = &runs;
    Gate& shut = Simulation::Schedule<Gate>(0);
    shut.mRuns = &runs;
    shut.mOpen = false;
    int hooked = 0;
    Simulation::Event<Gate>::OnExecute = [&](Gate&) { ++hooked; };
    Simulation::Tick();
    // The hook captures a local of this test and the fixture does not clear it for Gate.
    Simulation::Event<Gate>::OnExecute = nullptr;
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(hooked, 1);
}

// The first GetModel yields an instance without any SetModel, but after DestroyModel it returns
// null instead of making a new one.
TEST_F(SimulationTest, ModelsAreSinglePerClass) {
    struct Counter {
        int mValue = 0;
    };
    ASSERT_NE(Simulation::GetModel<Counter>(), nullptr);
    Simulation::GetModel<Counter>()->mValue = 4;
    EXPECT_EQ(Simulation::GetModel<Counter>()->mValue, 4);

    auto replacement = std::make_unique<Counter>();
    replacement->mValue = 9;
    Simulation::SetModel(std::move(replacement));
    EXPECT_EQ(Simulation::GetModel<Counter>()->mValue, 9);

    Simulation::DestroyModel<Counter>();
    EXPECT_EQ(Simulation::GetModel<Counter>(), nullptr);
}

} // namespace
