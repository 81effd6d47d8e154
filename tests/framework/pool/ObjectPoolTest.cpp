/*
 * Exercises a pool that builds objects from templates and hands recycled ones out again. The
 * fixture counts builds through the template's callback, so a reused object shows up as an
 * unchanged count. Objects are asked for by path, or by folder and name, while idle ones are
 * counted under the instance name with its (Clone) suffix.
 */
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "framework/pool/ObjectPool.h"

#include <gtest/gtest.h>

namespace {

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        ObjectPool::DestroyInstance();
        engine::Resources::ClearTemplates();
        engine::Resources::RegisterTemplate({"Gyrell/Hero/Ball_1", "Ball_1", [this](engine::GameObject&) { ++built; }});
        ObjectPool::Instance().Init();
    }
    void TearDown() override {
        ObjectPool::DestroyInstance();
        // The registered callback captures this fixture, so it must be gone before the fixture is
        // destroyed.
        engine::Resources::ClearTemplates();
    }
    engine::Scene scene;
    int built = 0;
};

TEST_F(ObjectPoolTest, InstancesAreNamedAfterTheirTemplateAndReused) {
    ObjectPool& pool = ObjectPool::Instance();
    engine::GameObject* a = pool.Get("Gyrell/Hero/Ball_1");
    engine::GameObject* b = pool.Get("Gyrell/Hero", "Ball_1", nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "Ball_1(Clone)");
    EXPECT_EQ(b->name(), "Ball_1(Clone)");
    EXPECT_EQ(built, 2);

    pool.Recycle(*a);
    // If it were held twice, two later Get calls could return the same object.
    pool.Recycle(*a);  // held once
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.IdleCount("Ball_1(Clone)"), 1u);
    engine::GameObject& parent = scene.CreateObject("track");
    a->transform().SetLocalPosition({3, 3, 3});
    engine::GameObject* again = pool.Get("Gyrell/Hero/Ball_1", &parent.transform());
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->transform().parent(), &parent.transform());
    // The position set while idle is cleared on reuse, and the build count stays at 2 because
    // nothing new was made.
    EXPECT_EQ(again->transform().localPosition(), glm::vec3(0));
    EXPECT_EQ(built, 2);
}

TEST_F(ObjectPoolTest, MissingTemplateIsLoggedOnceAndGivesNothing) {
    engine::LogCapture capture;
    EXPECT_EQ(ObjectPool::Instance().Get("Gyrell/Hero/Ball_99"), nullptr);
    EXPECT_EQ(ObjectPool::Instance().Get("Gyrell/Hero/Ball_99"), nullptr);
    EXPECT_EQ(capture.CountContaining("Gyrell/Hero/Ball_99"), 1u);
}

TEST_F(ObjectPoolTest, RegisteredTemplatesServeByName) {
    engine::ObjectTemplate fx{"Particle/CoinFlyTxt", "CoinFlyTxt", nullptr};
    EXPECT_TRUE(ObjectPool::Instance().RegTemplate(&fx));
    EXPECT_FALSE(ObjectPool::Instance().RegTemplate(&fx));
    EXPECT_FALSE(ObjectPool::Instance().RegTemplate(nullptr));
    // The folder differs from the one in the template's path: a registered template is found by
    // the last part alone.
    engine::GameObject* made = ObjectPool::Instance().Get("Anything/CoinFlyTxt");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "CoinFlyTxt(Clone)");
}

} // namespace
