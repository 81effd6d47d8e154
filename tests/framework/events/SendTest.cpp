/*
 * Tests the message hub that delivers untyped arguments to listeners grouped by SendType. A test
 * registers methods, free functions or owned callables, sends a message and compares the names
 * collected in gTrace. The hub keeps its listeners in a shared instance, which the fixture
 * destroys around each test; the static calls work again afterwards without further setup.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "framework/events/Send.h"

namespace {

std::vector<std::string> gTrace;

// Reading empties the trace, so an expectation covers just the messages sent since the previous
// read.
std::string TakeTrace() {
    std::string joined;
    for (const auto& name : gTrace) joined += (joined.empty() ? "" : " ") + name;
    gTrace.clear();
    return joined;
}

struct Listener {
    explicit Listener(std::string name) : mName(std::move(name)) {}
    void OnMsg(const SendArgs& objs) {
        // Records the argument count with the name: probe A called without arguments leaves "A:0".
        gTrace.push_back(mName + ":" + std::to_string(objs.size()));
        if (mAction) mAction();
    }
    std::string mName;
    std::function<void()> mAction;
};

void OnMsgFree(const SendArgs&) { gTrace.push_back("free"); }

class SendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops registrations that would otherwise point at another test's local listeners.
        Send::DestroyInstance();
        gTrace.clear();
    }
    void TearDown() override { Send::DestroyInstance(); }
};

TEST_F(SendTest, ATypeNobodyListensToDoesNothing) {
    Listener a("A");
    // Registered under a different type from the two that are sent, so the hub is not empty and
    // the lookup by type is what keeps A silent.
    Send::RegisterMsg(SendType::LoadingProgress, {&a, &Listener::OnMsg});
    Send::SendMsg(SendType::FactoryChange);
    Send::SendMsg(SendType::UnlockAllView, {std::any(1)});
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(SendTest, ListenersReceiveTheUntypedArguments) {
    int level = 0;
    std::string name;
    Listener owner("owner");
    Send::RegisterMsg(SendType::LoadingProgress, {&owner, [&](const SendArgs& objs) {
                          // Returns from the callback before the indexing below if the count is
                          // wrong; the test body itself would carry on.
                          ASSERT_EQ(objs.size(), 2u);
                          level = std::any_cast<int>(objs[0]);
                          name = std::any_cast<std::string>(objs[1]);
                      }});
    // The string is built explicitly because any_cast needs the exact stored type. A bare literal
    // would be stored as const char*, and casting it to std::string would throw.
    Send::SendMsg(SendType::LoadingProgress, {std::any(7), std::any(std::string("Hero"))});
    EXPECT_EQ(level, 7);
    EXPECT_EQ(name, "Hero");
}

TEST_F(SendTest, ARepeatedRegistrationIsCalledOncePerMessage) {
    Listener a("A"), b("B");
    Send::RegisterMsg(SendType::FactoryChange, {&a, &Listener::OnMsg});
    Send::RegisterMsg(SendType::FactoryChange, {&a, &Listener::OnMsg});
    Send::RegisterMsg(SendType::FactoryChange, &OnMsgFree);
    Send::RegisterMsg(SendType::FactoryChange, &OnMsgFree);
    // Both lambdas belong to b, and an owner has one callable per type, so the earlier one stays
    // and "second" is never written.
    Send::RegisterMsg(SendType::FactoryChange, {&b, [](const SendArgs&) { gTrace.push_back("first"); }});
    Send::RegisterMsg(SendType::FactoryChange, {&b, [](const SendArgs&) { gTrace.push_back("second"); }});
    Send::SendMsg(SendType::FactoryChange);
    EXPECT_EQ(TakeTrace(), "A:0 free first");

    // One unregistration per form removes it.
    Send::UnregisterMsg(SendType::FactoryChange, {&a, &Listener::OnMsg});
    Send::UnregisterMsg(SendType::FactoryChange, &OnMsgFree);
    // The owner's address is enough to remove a callable, which could not be compared by its
    // function.
    Send::UnregisterMsg(SendType::FactoryChange, &b);
    Send::SendMsg(SendType::FactoryChange);
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(SendTest, ListsAreSeparatePerType) {
    Listener a("A");
    Send::RegisterMsg(SendType::FactoryChange, {&a, &Listener::OnMsg});
    Send::RegisterMsg(SendType::LoadingProgress, {&a, &Listener::OnMsg});
    // A is registered twice with the same method, under two types; this removal must leave the
    // FactoryChange entry alone.
    Send::UnregisterMsg(SendType::LoadingProgress, {&a, &Listener::OnMsg});
    Send::SendMsg(SendType::LoadingProgress);
    EXPECT_EQ(TakeTrace(), "");
    Send::SendMsg(SendType::FactoryChange);
    EXPECT_EQ(TakeTrace(), "A:0");
}

TEST_F(SendTest, AMessageCallsACopyOfTheList) {
    Listener a("A"), b("B"), c("C");
    // Runs while the first message is being delivered. B was listed when that message began and is
    // still called; C was not, so it is first heard in the second message, giving "A:0 C:0".
    a.mAction = [&] {
        Send::UnregisterMsg(SendType::FactoryChange, {&b, &Listener::OnMsg});
        Send::RegisterMsg(SendType::FactoryChange, {&c, &Listener::OnMsg});
        a.mAction = nullptr;
    };
    Send::RegisterMsg(SendType::FactoryChange, {&a, &Listener::OnMsg});
    Send::RegisterMsg(SendType::FactoryChange, {&b, &Listener::OnMsg});
    Send::SendMsg(SendType::FactoryChange);
    EXPECT_EQ(TakeTrace(), "A:0 B:0");
    Send::SendMsg(SendType::FactoryChange);
    EXPECT_EQ(TakeTrace(), "A:0 C:0");
}

TEST_F(SendTest, DestroyingTheInstanceForgetsEveryListener) {
    Listener a("A");
    Send::RegisterMsg(SendType::FactoryChange, {&a, &Listener::OnMsg});
    Send::DestroyInstance();
    Send::SendMsg(SendType::FactoryChange);
    EXPECT_EQ(TakeTrace(), "");
}

} // namespace
