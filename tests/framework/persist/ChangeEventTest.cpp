/*
 * Checks how a change event keeps and calls its listeners. Listeners append to a shared log or add
 * to a counter, so the order and number of calls can be compared after each Raise. An object with
 * a member function, a bare callback and an identity picked by the caller all land in one list,
 * and the same pair or identity later takes the listener out.
 */
#include "framework/persist/ChangeEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tansy;

namespace {

struct Recorder {
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int value) { log->push_back(name + ":" + std::to_string(value)); }
    void OnOther(int value) { log->push_back(name + " other:" + std::to_string(value)); }
    void OnConst(int value) const { log->push_back(name + " const:" + std::to_string(value)); }
};

TEST(ChangeEventTest, ListenersRunInSubscriptionOrderAndAPairCountsOnce) {
    std::vector<std::string> log;
    Recorder a{&log, "a"};
    Recorder b{&log, "b"};
    ChangeEvent<int> event;
    event.Subscribe(&b, &Recorder::OnValue);
    event.Subscribe(&a, &Recorder::OnValue);
    event.Subscribe(&b, &Recorder::OnValue);  // same pair again: ignored
    event.Subscribe(&b, &Recorder::OnOther);  // same object, other function: a listener of its own
    event.Subscribe(&a, &Recorder::OnConst);
    event.Subscribe([&](int value) { log.push_back("lambda:" + std::to_string(value)); });
    EXPECT_EQ(event.Count(), 5u);

    event.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"b:3", "a:3", "b other:3", "a const:3", "lambda:3"}));

    log.clear();
    event.Unsubscribe(&b, &Recorder::OnValue);
    event.Unsubscribe(&b, &Recorder::OnValue);  // not registered any more: nothing happens
    event.Raise(4);
    EXPECT_EQ(log, (std::vector<std::string>{"a:4", "b other:4", "a const:4", "lambda:4"}));
}

TEST(ChangeEventTest, IdentitiesUnsubscribeCallbacks) {
    int calls = 0;
    ChangeEvent<> event;
    const ListenerId first = event.Subscribe([&] { ++calls; });
    const ListenerId second = event.Subscribe([&] { calls += 10; });
    EXPECT_FALSE(first == second);

    // The null log is never touched: the owner only lends its address to the identity, and the
    // callback that runs is the lambda.
    Recorder owner{nullptr, "owner"};
    const ListenerId chosen = ListenerId::ForMember(&owner, &Recorder::OnValue);
    EXPECT_TRUE(event.Subscribe(chosen, [&] { calls += 100; }));
    // The identity is already taken, so the call returns false and the first callback stays: 1 +
    // 10 + 100 = 111, with no 1000 added.
    EXPECT_FALSE(event.Subscribe(chosen, [&] { calls += 1000; }));

    event.Raise();
    EXPECT_EQ(calls, 111);
    event.Unsubscribe(first);
    event.Unsubscribe(chosen);
    event.Raise();
    EXPECT_EQ(calls, 121);
}

TEST(ChangeEventTest, ARaiseWalksTheListAsItStoodWhenItBegan) {
    std::vector<std::string> log;
    ChangeEvent<> event;
    // Both variables must exist before the first lambda captures them by reference; when it runs
    // it reads the identities assigned below, not these starting ones.
    ListenerId self = ListenerId::Unique();
    ListenerId later = ListenerId::Unique();
    self = event.Subscribe([&] {
        log.push_back("self");
        event.Unsubscribe(self);   // removing itself while running
        event.Unsubscribe(later);  // and one that has not run yet: it still runs this time
        event.Subscribe([&] { log.push_back("added"); });
    });
    later = event.Subscribe([&] { log.push_back("later"); });

    event.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"self", "later"}));
    log.clear();
    event.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"added"}));
}

} // namespace
