/*
 * Exercises the singleton bases through tiny probe types: how an instance comes into being, what
 * happens to a duplicate and how a dropped one is replaced. The fixture supplies a fresh scene and
 * log capture for each test, and the tests compare pointers, counters and exact log lines. Static
 * state outlives a test, so the shared counter is reset in SetUp.
 */
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/singleton/LogicSingleton.h"
#include "framework/singleton/SXSingleton.h"
#include "framework/singleton/SXSingletonBehaviour.h"
#include "sdk/tools/Singleton.h"
#include "sdk/tools/SingletonBehaviour.h"

#include <gtest/gtest.h>

namespace Gyrell {
// A logic singleton in a namespace, to see the full name in the error.
class RosterProbe : public LogicSingleton<RosterProbe> {
public:
    void Init() override { ++inits; }
    int inits = 0;
};
} // namespace Gyrell

namespace {

class PlainProbe : public SXSingleton<PlainProbe> {
public:
    int value = 0;
};

class BehaviourProbe : public SXSingletonBehaviour<BehaviourProbe> {
public:
    // Static, so it adds up InitSingleton calls across instances, including those already
    // destroyed.
    static inline int initCount = 0;

protected:
    void InitSingleton() override { ++initCount; }
};

class SdkProbe : public SingletonBehaviour<SdkProbe> {};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        BehaviourProbe::initCount = 0;
    }
    engine::Scene scene;
    engine::LogCapture capture;
};

TEST_F(SingletonTest, PlainSingletonIsCreatedOnDemandAndCanBeDropped) {
    PlainProbe::Instance().value = 7;
    EXPECT_EQ(PlainProbe::Instance().value, 7);
    PlainProbe::DestroyInstance();
    // Reading 0 shows that this is a new object; the 7 went with the old one.
    EXPECT_EQ(PlainProbe::Instance().value, 0);
}

TEST_F(SingletonTest, BehaviourIsCreatedUnderItsTypeNameAndInitialisedOnce) {
    // Asked before the first Instance() call, while there is still nothing to find.
    EXPECT_FALSE(BehaviourProbe::IsEnabled());
    BehaviourProbe* first = BehaviourProbe::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "BehaviourProbe");
    EXPECT_EQ(BehaviourProbe::Instance(), first);
    EXPECT_EQ(BehaviourProbe::initCount, 1);
    EXPECT_TRUE(BehaviourProbe::IsEnabled());
    EXPECT_EQ(capture.CountLevel(engine::LogLevel::Error), 0u);
}

TEST_F(SingletonTest, APlacedBehaviourResolvesItselfOnCreation) {
    engine::GameObject& placed = scene.CreateObject("Placed");
    BehaviourProbe& probe = placed.AddComponent<BehaviourProbe>();
    EXPECT_EQ(BehaviourProbe::Instance(), &probe);
    EXPECT_EQ(BehaviourProbe::initCount, 1);
}

TEST_F(SingletonTest, ADuplicateIsDestroyedWithThreeErrors) {
    engine::GameObject& a = scene.CreateObject("First");
    BehaviourProbe& kept = a.AddComponent<BehaviourProbe>();
    engine::GameObject& b = scene.CreateObject("Second");
    b.AddComponent<BehaviourProbe>();
    // Destruction is deferred, so Second can still be found in the scene until the flush.
    scene.FlushDestroys();
    EXPECT_EQ(BehaviourProbe::Instance(), &kept);
    EXPECT_EQ(scene.Find("Second"), nullptr);
    // Fatal, because the lines are indexed below and a shorter list would be read past its end.
    ASSERT_EQ(capture.CountLevel(engine::LogLevel::Error), 3u);
    auto lines = capture.Lines();
    EXPECT_EQ(lines[0].message, "SXSingletonBehaviour this:Second ((anonymous namespace).BehaviourProbe), "
                                "Instance:First ((anonymous namespace).BehaviourProbe)");
    EXPECT_EQ(lines[1].message, "SXSingletonBehaviour this.name:Second, Instance:First");
    // This message carries the bare type name, while the first one spells out the namespace with a
    // dot in place of "::".
    EXPECT_EQ(lines[2].message, "has instance destory typename:BehaviourProbe, name:Second");
}

TEST_F(SingletonTest, ADestroyedBehaviourIsReplacedOnTheNextRead) {
    BehaviourProbe* first = BehaviourProbe::Instance();
    engine::Destroy(first->gameObject());
    // Already false before the flush: being marked for destruction is enough.
    EXPECT_FALSE(BehaviourProbe::IsEnabled());
    scene.FlushDestroys();
    BehaviourProbe* second = BehaviourProbe::Instance();
    ASSERT_NE(second, nullptr);
    // The count proves the replacement; comparing pointers would not, since a new object may reuse
    // the freed address.
    EXPECT_EQ(BehaviourProbe::initCount, 2);
}

TEST_F(SingletonTest, LogicSingletonMustBeCreatedFirst) {
    // Drops an instance left by earlier code in the process, so the null below does not depend on
    // test order.
    Gyrell::RosterProbe::DestroyInstance();
    EXPECT_EQ(Gyrell::RosterProbe::Instance(), nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Gyrell.RosterProbe has not InitInstance!"), 1u);
    Gyrell::RosterProbe* a = Gyrell::RosterProbe::Create();
    Gyrell::RosterProbe* b = Gyrell::RosterProbe::Create();
    EXPECT_EQ(Gyrell::RosterProbe::Instance(), b);
    // The counter belongs to the object, so 1 means that Init ran once on b, however many were
    // created before it.
    EXPECT_EQ(b->inits, 1);
    (void)a;  // replaced without notice
    Gyrell::RosterProbe::DestroyInstance();
}

TEST_F(SingletonTest, SdkBehaviourDuplicateGivesOneWarning) {
    SdkProbe* held = SdkProbe::Instance();
    scene.CreateObject("extra").AddComponent<SdkProbe>();
    scene.FlushDestroys();
    EXPECT_EQ(SdkProbe::Instance(), held);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "has instance destory SdkProbe"), 1u);
}

} // namespace
