/*
 * Exercises values that are computed from others and told when to recompute, and data that
 * delivers its changes to subscribers. The StateVal tests bind an expression, observe a source and
 * read the result, using a counting observer to see notifications. The IntData tests compare
 * immediate with queued delivery, where queued calls wait for Simulation::Tick. SetUp resets the
 * simulation so that each test starts without earlier queued work.
 */
#include "engine/core/Log.h"
#include "framework/data/Data.h"
#include "framework/data/StateVal.h"
#include "framework/persist/CfgKeys.h"
#include "framework/persist/CfgPublicData.h"
#include "framework/sim/Simulation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tansy;

// Counts the recomputations it sees.
struct Counter : Observer {
    void ReCompute() override { ++count; }
    int count = 0;
};

class ObservableTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        Simulation::Reset();
    }
};

// The first read runs the expression and the second returns the stored 5.0, so computed stays 1.
// The text "inited:1" records the watcher's count at the time of the callback, which proves that
// observers are notified before it runs.
TEST_F(ObservableTest, FirstReadComputesNotifiesOnceThenCallsOnInited) {
    int computed = 0;
    std::vector<std::string> order;
    StateVal<double> v;
    Counter watcher;
    v.Register(&watcher);
    v.BindExpr([&] {
         ++computed;
         return 5.0;
     }).BindInted([&] { order.push_back("inited:" + std::to_string(watcher.count)); });
    EXPECT_EQ(v.Val(), 5.0);
    EXPECT_EQ(v.Val(), 5.0);
    EXPECT_EQ(computed, 1);
    EXPECT_EQ(watcher.count, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"inited:1"}));
}

TEST_F(ObservableTest, ForcedValueComputesOnEveryReadWithoutNotifying) {
    int computed = 0;
    // The true flag makes each read run the expression again.
    StateVal<int> v(true);
    Counter watcher;
    v.BindExpr([&] { return ++computed; });
    // Init runs the expression once, so the reads that follow give 2 and 3. The watcher is
    // registered afterwards and therefore counts only what the reads cause.
    v.Init();
    v.Register(&watcher);
    EXPECT_EQ(v.Val(), 2);
    EXPECT_EQ(v.Val(), 3);
    EXPECT_EQ(watcher.count, 0);
}

TEST_F(ObservableTest, ChangesPropagateAlongChainsUntilDisposed) {
    Subject source;
    int base = 1;
    StateVal<int> first;
    first.BindExpr([&] { return base; }).Observe(source);
    StateVal<int> second;
    second.BindExpr([&] { return first.Val() * 10; }).Observe(first);
    EXPECT_EQ(second.Val(), 10);
    base = 4;
    // The notification travels from source through first to second: base 4 makes first 4 and
    // second 40.
    source.Notify();
    EXPECT_EQ(second.Val(), 40);

    engine::LogCapture capture;
    first.Dispose();
    EXPECT_EQ(capture.Count("Dispose StateVal mObserveredSubjects:1,mObserveredEvents:0"), 1u);
    base = 9;
    // After Dispose the notification no longer reaches first, which keeps 4 although base is now
    // 9.
    source.Notify();
    EXPECT_EQ(first.Val(), 4);
}

TEST_F(ObservableTest, KeyChangesRecomputeAndSameValueWritesStillNotify) {
    CfgPublicData::Reset();
    IntCfgKey level("", 3);  // transient key
    StateVal<int> doubled;
    doubled.BindExpr([&] { return level.Val() * 2; }).Observe(level.OnChange0);
    Counter watcher;
    EXPECT_EQ(doubled.Val(), 6);
    // Registered after the first read, so the notification of that first computation is not
    // counted. The one counted below comes from writing 3 over 3.
    doubled.Register(&watcher);
    level.SetVal(3);
    EXPECT_EQ(watcher.count, 1);
    level.SetVal(5);
    EXPECT_EQ(doubled.Val(), 10);
    doubled.Dispose();
    // A value still observing the key would become 14 here.
    level.SetVal(7);
    EXPECT_EQ(doubled.Val(), 10);
}

TEST_F(ObservableTest, DataDeliversAtOnceAndOnTheNextQueueTick) {
    IntData data(3);
    std::vector<int> now, later;
    // With false as the second argument the callback is not called with the value already held, so
    // both lists stay empty until a different value is set.
    data.SubscribeImmediate(std::make_shared<const IntData::Callback>([&](int v) { now.push_back(v); }), false);
    data.Subscribe(std::make_shared<const IntData::Callback>([&](int v) { later.push_back(v); }), false);
    data.SetValue(3);
    Simulation::Tick();
    EXPECT_TRUE(now.empty());
    EXPECT_TRUE(later.empty());
    data.SetValue(4);
    data.SetValue(5);
    EXPECT_EQ(now, (std::vector<int>{4, 5}));
    EXPECT_TRUE(later.empty());
    // One tick delivers both queued values in the order they were set, not just the latest.
    Simulation::Tick();
    EXPECT_EQ(later, (std::vector<int>{4, 5}));
}

TEST_F(ObservableTest, SilentSubscriberAndUntypedForms) {
    IntData data(0);
    int heardA = 0, heardB = 0;
    UntypedCallback a = MakeUntypedCallback([&](const std::any& v) { heardA = std::any_cast<int>(v); });
    UntypedCallback b = MakeUntypedCallback([&](const std::any& v) { heardB = std::any_cast<int>(v); });
    EXPECT_TRUE(data.SubscribeImmediate(a, false));
    EXPECT_FALSE(data.SubscribeImmediate(a, false));  // the same callback twice is refused
    EXPECT_TRUE(data.SubscribeImmediate(b, false));
    // The callback passed along is the one left out, so a setter can avoid hearing its own change;
    // b still gets 7.
    data.SetValueSilent(std::any(7), a);
    EXPECT_EQ(heardA, 0);
    EXPECT_EQ(heardB, 7);
    // A value of the wrong type is dropped before delivery. Had it reached a callback,
    // std::any_cast<int> would have thrown.
    data.SetValue(std::any(std::string("not an int")));
    EXPECT_EQ(data.Value(), 7);
    data.Unsubscribe(b);
    data.SetValue(std::any(8));
    EXPECT_EQ(heardB, 7);
    EXPECT_EQ(heardA, 8);
}

TEST_F(ObservableTest, OperatorSeesTheValueBeforeItsInitAndCanSetIt) {
    struct Doubler : DataOperator {
        // Keeps what had been seen by the time of Init. AddOperator delivers the current 6 first;
        // in the other order this would stay at -1.
        void Init(std::type_index) override { initSawValue = lastSeen; }
        void OnValueUpdate(const std::any& value, std::type_index) override { lastSeen = std::any_cast<int>(value); }
        int lastSeen = -1;
        int initSawValue = -1;
    } op;
    IntData data(6);
    data.AddOperator(op);
    EXPECT_EQ(op.initSawValue, 6);
    // The operator writes through valueOperation, and the new value comes back to it through
    // OnValueUpdate.
    op.valueOperation(std::any(12));
    EXPECT_EQ(data.Value(), 12);
    EXPECT_EQ(op.lastSeen, 12);
}

} // namespace
