/*
 * Exercises the static event bus: who counts as the same listener, in what order listeners run,
 * and what happens when one of them changes the bus, throws or broadcasts during a call. Listeners
 * append their names to gTrace, a broadcast runs them before it returns, and TakeTrace turns the
 * names into one string to compare. Both the bus and gTrace outlive a single test, so the fixture
 * empties them before the next one starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/events/EventCatalogue.h"
#include "framework/events/EventManager.h"

using Tansy::EventManager;
using Tansy::GameEvent;

namespace {

// Every listener call appends the listener's name, so a test reads one trace per broadcast.
std::vector<std::string> gTrace;

// Joins the names with single spaces and empties the trace, so calls {"A", "Ac"} come back as "A
// Ac" and a second call right after returns an empty string. Because reading consumes the trace,
// one broadcast cannot leak into the next expectation.
std::string TakeTrace() {
    std::string joined;
    for (const auto& name : gTrace) joined += (joined.empty() ? "" : " ") + name;
    gTrace.clear();
    return joined;
}

// A listener whose name shows up in the trace, with a suffix telling which method was called.
// Registrations hold the probe's address, so a probe has to stay in place and alive for as long as
// broadcasts can reach it.
struct Probe {
    explicit Probe(std::string name) : mName(std::move(name)) {}
    void OnGuide(const LGEventGuideLVChange&) {
        gTrace.push_back(mName);
        // The name is recorded before the action runs, so whatever the action triggers appears
        // after it in the trace, and a throwing action still leaves the name behind.
        if (mAction) mAction();
    }
    void OnGuideAlso(const LGEventGuideLVChange&) { gTrace.push_back(mName + "2"); }
    void OnGuideConst(const LGEventGuideLVChange&) const { gTrace.push_back(mName + "c"); }
    void OnAnyEvent(const GameEvent&) { gTrace.push_back(mName + "-base"); }

    std::string mName;
    std::function<void()> mAction;
};

void OnGuideFree(const LGEventGuideLVChange&) { gTrace.push_back("free"); }

// Two bases, so a pointer to the second base is not the object's address.
struct Padding {
    // The virtual destructor and the int give this base a size of its own; an empty base could
    // share its address with the next one.
    virtual ~Padding() = default;
    int mUnused = 0;
};
struct GuideListener {
    virtual ~GuideListener() = default;
    void OnGuide(const LGEventGuideLVChange&) { gTrace.push_back("window"); }
};
// Neither base overrides anything here; the class exists for its layout, in which the
// GuideListener part has a different address from the Window itself.
struct Window : Padding, GuideListener {};

class EventManagerTest : public ::testing::Test {
protected:
    // The bus is static, so registrations from an earlier test would otherwise still be listed,
    // pointing at probes that no longer exist.
    void SetUp() override {
        EventManager::Clear();
        gTrace.clear();
    }
    void TearDown() override { EventManager::Clear(); }

    // Reads the trace straight after the broadcast, which works because listeners run inside
    // Broadcast and not later.
    static std::string BroadcastGuide(int level = 1) {
        EventManager::Broadcast(LGEventGuideLVChange(level));
        return TakeTrace();
    }
};

TEST_F(EventManagerTest, ListenerIdentityIsTargetAndFunction) {
    struct Case {
        const char* name;
        std::function<void(Probe& a, Probe& b)> subscribe;
        const char* trace;
    };
    // A listener is identified by its target plus its function, and a repeated identity is
    // ignored. Callables have no comparable function, so an owner has one callable slot per event
    // class: the second lambda is dropped and does not replace the first. A method of the same
    // owner is a separate identity, which gives "A lambda". Where two owners are used, the lambdas
    // print the level too, so the default level 1 yields "a1 b1".
    const std::vector<Case> cases = {
        {"same object and method twice",
         [](Probe& a, Probe&) {
             EventManager::AddListener<LGEventGuideLVChange>(&a, &Probe::OnGuide);
             EventManager::AddListener<LGEventGuideLVChange>(&a, &Probe::OnGuide);
         },
         "A"},
        {"same object, two methods",
         [](Probe& a, Probe&) {
             EventManager::AddListener<LGEventGuideLVChange>(&a, &Probe::OnGuide);
             EventManager::AddListener<LGEventGuideLVChange>(&a, &Probe::OnGuideAlso);
         },
         "A A2"},
        {"two objects, same method",
         [](Probe& a, Probe& b) {
             EventManager::AddListener<LGEventGuideLVChange>(&a, &Probe::OnGuide);
             EventManager::AddListener<LGEventGuideLVChange>(&b, &Probe::OnGuide);
         },
         "A B"},
        {"const method twice",
         [](Probe& a, Probe&) {
             const Probe* constA = &a;
             EventManager::AddListener<LGEventGuideLVChange>(constA, &Probe::OnGuideConst);
             EventManager::AddListener<LGEventGuideLVChange>(constA, &Probe::OnGuideConst);
         },
         "Ac"},
        {"free function twice",
         [](Probe&, Probe&) {
             EventManager::AddListener<LGEventGuideLVChange>(&OnGuideFree);
             EventManager::AddListener<LGEventGuideLVChange>(&OnGuideFree);
         },
         "free"},
        {"one owner's callables: the first is kept",
         [](Probe& a, Probe&) {
             EventManager::AddListener<LGEventGuideLVChange>(&a, [](const LGEventGuideLVChange&) {
                 gTrace.push_back("first");
             });
             EventManager::AddListener<LGEventGuideLVChange>(&a, [](const LGEventGuideLVChange&) {
                 gTrace.push_back("second");
             });
         },
         "first"},
        {"two owners' callables",
         [](Probe& a, Probe& b) {
             EventManager::AddListener<LGEventGuideLVChange>(
                 &a, [](const LGEventGuideLVChange& e) { gTrace.push_back("a" + std::to_string(e.mGuideLevel)); });
             EventManager::AddListener<LGEventGuideLVChange>(
                 &b, [](const LGEventGuideLVChange& e) { gTrace.push_back("b" + std::to_string(e.mGuideLevel)); });
         },
         "a1 b1"},
        {"an owner's callable beside its method",
         [](Probe& a, Probe&) {
             EventManager::AddListener<LGEventGuideLVChange>(&a, &Probe::OnGuide);
             EventManager::AddListener<LGEventGuideLVChange>(&a, [](const LGEventGuideLVChange&) {
                 gTrace.push_back("lambda");
             });
         },
         "A lambda"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each case has to clear the bus itself; otherwise
        // it would still list the previous case's destroyed probes.
        EventManager::Clear();
        Probe a("A"), b("B");
        c.subscribe(a, b);
        EXPECT_EQ(BroadcastGuide(), c.trace);
    }
}

TEST_F(EventManagerTest, OneRemoveUndoesARepeatedRegistration) {
    Probe a("A");
    EventManager::AddListener<LGEventGuideLVChange>(&a, &Probe::OnGuide);
    EventManager::AddListener<LGEventGuideLVChange>(&a, &Probe::OnGuide);
    // Repeated registrations are not counted. The second AddListener changed nothing, so a single
    // removal is enough to bring the listener count to zero.
    EventManager::RemoveListener<LGEventGuideLVChange>(&a, &Probe::OnGuide);
    EXPECT_EQ(BroadcastGuide(), "");
    EXPECT_EQ(EventManager::ListenerCount<LGEventGuideLVChange>(), 0u);
}

TEST_F(EventManagerTest, EachFormIsRemovedByItsOwnIdentity) {
    Probe a("A"), b("B");
    const Probe* constA = &a;
    EventManager::AddListener<LGEventGuideLVChange>(&a, &Probe::OnGuide);
    EventManager::AddListener<LGEventGuideLVChange>(constA, &Probe::OnGuideConst);
    EventManager::AddListener<LGEventGuideLVChange>(&OnGuideFree);
    EventManager::AddListener<LGEventGuideLVChange>(&b, [](const LGEventGuideLVChange&) { gTrace.push_back("lambda"); });
    EXPECT_EQ(BroadcastGuide(), "A Ac free lambda");

    // Identities that were never registered change nothing.
    EventManager::RemoveListener<LGEventGuideLVChange>(&b, &Probe::OnGuide);
    // Without a function argument the call names the owner's callable. Probe a registered two
    // methods but no callable, so both methods must survive this.
    EventManager::RemoveListener<LGEventGuideLVChange>(&a);
    // Probe b does own a callable, but under another event class; removal must not cross from one
    // class to the other.
    EventManager::RemoveListener<LGCoinOptChange>(&b);
    EXPECT_EQ(BroadcastGuide(), "A Ac free lambda");

    // A lambda cannot be named again later, so its owner's address alone identifies it.
    EventManager::RemoveListener<LGEventGuideLVChange>(&b);
    EXPECT_EQ(BroadcastGuide(), "A Ac free");
    EventManager::RemoveListener<LGEventGuideLVChange>(&OnGuideFree);
    EXPECT_EQ(BroadcastGuide(), "A Ac");
    EventManager::RemoveListener<LGEventGuideLVChange>(constA, &Probe::OnGuideConst);
    EXPECT_EQ(BroadcastGuide(), "A");
    EventManager::RemoveListener<LGEventGuideLVChange>(&a, &Probe::OnGuide);
    EXPECT_EQ(BroadcastGuide(), "");
}

TEST_F(EventManagerTest, AnObjectIsOneTargetThroughAnyOfItsPointers) {
    Window window;
    GuideListener* asBase = &window;
    // Guards the premise of the test: if both pointers held the same address, comparing raw
    // addresses would pass as well and the test would show nothing.
    ASSERT_NE(static_cast<void*>(asBase), static_cast<void*>(&window));
    // Registered through the whole object and again through its second base. Both must resolve to
    // one target, so the method runs once and a removal through the base pointer takes it away.
    EventManager::AddListener<LGEventGuideLVChange>(&window, &GuideListener::OnGuide);
    EventManager::AddListener<LGEventGuideLVChange>(asBase, &GuideListener::OnGuide);
    EXPECT_EQ(BroadcastGuide(), "window");
    EventManager::RemoveListener<LGEventGuideLVChange>(asBase, &GuideListener::OnGuide);
    EXPECT_EQ(BroadcastGuide(), "");
}

TEST_F(EventManagerTest, OnlyListenersOfTheExactClassAreCalled) {
    Probe base("A"), coins("B");
    // Listening to GameEvent is not a way to hear all events. This probe would write "A-base", and
    // that text must not appear in any trace below.
    EventManager::AddListener<GameEvent>(&base, &Probe::OnAnyEvent);
    EventManager::AddListener<LGCoinChange>(&coins, [](const LGCoinChange& e) {
        gTrace.push_back("coins " + std::to_string(static_cast<int>(e.mNewVal)));
    });

    EventManager::Broadcast(LGCoinChange(12, 10, 2));
    EXPECT_EQ(TakeTrace(), "coins 12");

    // The class is the event's own, also when it is broadcast through a base reference.
    const LGCoinChange change(30, 12, 18);
    // Here the static type is GameEvent, which does have a listener. A lookup by static type would
    // call that one and give "A-base" instead of "coins 30".
    const GameEvent& asBase = change;
    EventManager::Broadcast(asBase);
    EXPECT_EQ(TakeTrace(), "coins 30");

    EventManager::Broadcast(LGCoinOptChange());
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(EventManagerTest, ListenersAreCalledInRegistrationOrderWithTheEvent) {
    Probe a("A"), b("B"), c("C");
    // Registered as C, A, B so that the expected order differs from both the names' order and the
    // order in which the probes were declared.
    EventManager::AddListener<LGEventGuideLVChange>(&c, &Probe::OnGuide);
    EventManager::AddListener<LGEventGuideLVChange>(&a, &Probe::OnGuide);
    EventManager::AddListener<LGEventGuideLVChange>(&b, &Probe::OnGuide);
    EXPECT_EQ(BroadcastGuide(), "C A B");
}

TEST_F(EventManagerTest, ABroadcastCallsTheListAsItStoodWhenItBegan) {
    // A and B listen in that order; during the first broadcast one of them changes the list.
    // Each case lists the first broadcast's calls, then the second's.
    struct Case {
        const char* name;
        std::function<void(Probe& a, Probe& b, Probe& c)> duringFirst;
        bool actorIsB;
        const char* first;
        const char* second;
    };
    // Removing B while A runs does not spare B the current call, and an added C has to wait for
    // the next broadcast. Removing the earlier A must not shift the running list so that B is
    // skipped. Removing B and adding it again must not call it twice in the first round. Even
    // Clear leaves the running broadcast to finish; the second one then finds nobody.
    const std::vector<Case> cases = {
        {"A removes the later B", [](Probe&, Probe& b, Probe&) {
             EventManager::RemoveListener<LGEventGuideLVChange>(&b, &Probe::OnGuide);
         }, false, "A B", "A"},
        {"B removes the earlier A", [](Probe& a, Probe&, Probe&) {
             EventManager::RemoveListener<LGEventGuideLVChange>(&a, &Probe::OnGuide);
         }, true, "A B", "B"},
        {"A removes itself", [](Probe& a, Probe&, Probe&) {
             EventManager::RemoveListener<LGEventGuideLVChange>(&a, &Probe::OnGuide);
         }, false, "A B", "B"},
        {"A adds C", [](Probe&, Probe&, Probe& c) {
             EventManager::AddListener<LGEventGuideLVChange>(&c, &Probe::OnGuide);
         }, false, "A B", "A B C"},
        {"A removes B and adds it again", [](Probe&, Probe& b, Probe&) {
             EventManager::RemoveListener<LGEventGuideLVChange>(&b, &Probe::OnGuide);
             EventManager::AddListener<LGEventGuideLVChange>(&b, &Probe::OnGuide);
         }, false, "A B", "A B"},
        {"A clears the bus", [](Probe&, Probe&, Probe&) { EventManager::Clear(); }, false, "A B", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventManager::Clear();
        Probe a("A"), b("B"), extra("C");
        // Limits the change to the first broadcast. The actor may be called again in the second
        // one, which is there to show the resulting list.
        bool acted = false;
        Probe& actor = c.actorIsB ? b : a;
        // Captures by reference, so the flag and probes must outlive both broadcasts. Inside this
        // loop c is the table row; the probe named "C" is extra.
        actor.mAction = [&] {
            if (acted) return;
            acted = true;
            c.duringFirst(a, b, extra);
        };
        EventManager::AddListener<LGEventGuideLVChange>(&a, &Probe::OnGuide);
        EventManager::AddListener<LGEventGuideLVChange>(&b, &Probe::OnGuide);
        EXPECT_EQ(BroadcastGuide(), c.first);
        EXPECT_EQ(BroadcastGuide(), c.second);
    }
}

TEST_F(EventManagerTest, ACallableRemovedDuringABroadcastStaysCallableUntilItEnds) {
    // The removed listener's callable holds state of its own; the broadcast that already
    // listed it must still be able to run it.
    Probe first("A"), owner("B");
    std::string captured = "callable state";
    first.mAction = [&] { EventManager::RemoveListener<LGEventGuideLVChange>(&owner); };
    EventManager::AddListener<LGEventGuideLVChange>(&first, &Probe::OnGuide);
    // The string is copied into the lambda, so it lives exactly as long as the stored callable.
    // Had the removal by A destroyed the callable at once, this call would read a dead string.
    EventManager::AddListener<LGEventGuideLVChange>(&owner, [captured](const LGEventGuideLVChange&) {
        gTrace.push_back(captured);
    });
    EXPECT_EQ(BroadcastGuide(), "A callable state");
    EXPECT_EQ(BroadcastGuide(), "A");
}

TEST_F(EventManagerTest, RemovingTheLastListenerDropsTheClass) {
    Probe a("A");
    EventManager::AddListener<LGEventGuideLVChange>(&a, &Probe::OnGuide);
    // A second event class keeps the bus from becoming empty, so the class count must go from 2 to
    // 1 and not simply to zero.
    EventManager::AddListener<LGCoinOptChange>(&a, [](const LGCoinOptChange&) {});
    EXPECT_EQ(EventManager::ListenedClassCount(), 2u);

    EventManager::RemoveListener<LGEventGuideLVChange>(&a, &Probe::OnGuide);
    EXPECT_EQ(EventManager::ListenerCount<LGEventGuideLVChange>(), 0u);
    EXPECT_EQ(EventManager::ListenedClassCount(), 1u);
    EXPECT_EQ(BroadcastGuide(), "");

    // Listening again after the entry was dropped works as on first use.
    EventManager::AddListener<LGEventGuideLVChange>(&a, &Probe::OnGuide);
    EXPECT_EQ(BroadcastGuide(), "A");
}

TEST_F(EventManagerTest, AWindowThatReopensIsCalledOncePerBroadcast) {
    struct CoinWindow {
        // Open and Close must pass the same object and method, because that pair is the identity
        // the removal looks for. With a mismatch the old registration would stay behind.
        void Open() { EventManager::AddListener<LGCoinOptChange>(this, &CoinWindow::OnCoins); }
        void Close() { EventManager::RemoveListener<LGCoinOptChange>(this, &CoinWindow::OnCoins); }
        void OnCoins(const LGCoinOptChange&) { ++mRedraws; }
        int mRedraws = 0;
    } window;
    window.Open();
    window.Close();
    window.Open();
    EventManager::Broadcast(LGCoinOptChange());
    EXPECT_EQ(window.mRedraws, 1);
}

TEST_F(EventManagerTest, AThrowingListenerEndsTheBroadcastAndReachesTheSender) {
    Probe thrower("A"), later("B");
    // The probe writes its name before throwing, so a trace of just "A" proves that the thrower
    // ran and that B was not reached.
    thrower.mAction = [] { throw std::runtime_error("listener failed"); };
    EventManager::AddListener<LGEventGuideLVChange>(&thrower, &Probe::OnGuide);
    EventManager::AddListener<LGEventGuideLVChange>(&later, &Probe::OnGuide);

    EXPECT_THROW(EventManager::Broadcast(LGEventGuideLVChange(1)), std::runtime_error);
    EXPECT_EQ(TakeTrace(), "A");

    // The bus is not left mid-broadcast: removal and the next broadcast behave normally.
    EventManager::RemoveListener<LGEventGuideLVChange>(&thrower, &Probe::OnGuide);
    EXPECT_EQ(BroadcastGuide(), "B");
}

TEST_F(EventManagerTest, AListenerMayBroadcastAnotherEvent) {
    Probe a("A");
    // The inner broadcast completes inside A's call, before the outer one goes on. The same probe
    // is the target in both event classes, and the two registrations do not interfere.
    a.mAction = [] { EventManager::Broadcast(LGEventSpeedBoostOpen(true)); };
    EventManager::AddListener<LGEventGuideLVChange>(&a, &Probe::OnGuide);
    EventManager::AddListener<LGEventSpeedBoostOpen>(&a, [](const LGEventSpeedBoostOpen& e) {
        gTrace.push_back(e.mIsOpen ? "boost on" : "boost off");
    });
    EXPECT_EQ(BroadcastGuide(), "A boost on");
}

} // namespace
