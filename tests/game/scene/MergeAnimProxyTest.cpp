#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/scene/MergeAnimProxy.h"

#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

namespace {

using Gyrell::MergeAnimProxy;

// Three balls below the target; the factory view's values: 0.3 s gather, 1 s spiral, radius 1,
// 1000 degrees of spin, looking along +Z with +X to the right.
class MergeAnimProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& go = scene.CreateObject("Ball");
            go.transform().SetPosition({static_cast<float>(i), -5, 0});
            balls.push_back(&go.transform());
        }
    }
    MergeAnimProxy Make(std::vector<engine::Transform*> which, float radius = 1) {
        return MergeAnimProxy(std::move(which), [this](MergeAnimProxy&) { ++finished; }, kTarget, radius, 0.3f, 1.0f,
                              1000, glm::vec3(0, 0, 1), glm::vec3(1, 0, 0));
    }
    static void Frame(float dt) { engine::Time::BeginFrame(dt); }

    static constexpr glm::vec3 kTarget{0, 10, 0};
    engine::Scene scene;
    std::vector<engine::Transform*> balls;
    int finished = 0;
};

TEST_F(MergeAnimProxyTest, SlotsAreAQuarterTurnApartRightAboveAndLeftOfTheTarget) {
    MergeAnimProxy anim = Make(balls);
    ASSERT_EQ(anim.mStartStep2.size(), 3u);
    const glm::vec3 expected[] = {{1, 10, 0}, {0, 11, 0}, {-1, 10, 0}};
    for (int i = 0; i < 3; ++i) EXPECT_LT(glm::distance(anim.mStartStep2[i], expected[i]), 1e-5f) << i;
    EXPECT_FLOAT_EQ(anim.mAnimTime, 1.3f);
}

TEST_F(MergeAnimProxyTest, GathersInAStraightLineThenSpiralsOntoTheTarget) {
    MergeAnimProxy anim = Make(balls);
    glm::vec3 start = balls[0]->position();
    // Half of phase one: half-way to the slot, no easing.
    EXPECT_LT(glm::distance(anim.PositionAt(0, 0.15f), 0.5f * (start + anim.mStartStep2[0])), 1e-4f);
    // Phase two: the radius shrinks linearly to zero.
    for (float t : {0.3f, 0.55f, 0.8f, 1.05f, 1.3f}) {
        float c = 1 - (t - 0.3f) / 1.0f;
        EXPECT_NEAR(glm::distance(anim.PositionAt(1, t), kTarget), c, 1e-4f) << t;
    }
}

// The completion handler first runs in the first frame whose total exceeds 1.3 s, and every
// frame after until the owner removes the proxy; nothing moves in those frames.
TEST_F(MergeAnimProxyTest, FinishesAfterBothPhasesAndRepeatsUntilRemoved) {
    struct Case {
        float dt;
        int framesBeforeFinish;
    };
    for (const Case& c : {Case{0.12f, 10}, Case{0.25f, 5}, Case{2.0f, 0}}) {
        finished = 0;
        MergeAnimProxy anim = Make(balls);
        int frames = 0;
        while (finished == 0 && frames < 100) {
            Frame(c.dt);
            anim.LogicUpdate();
            if (finished == 0) ++frames;
        }
        EXPECT_EQ(frames, c.framesBeforeFinish) << c.dt;
        glm::vec3 held = balls[0]->position();
        Frame(c.dt);
        anim.LogicUpdate();
        EXPECT_EQ(finished, 2) << c.dt;
        EXPECT_EQ(balls[0]->position(), held);
    }
}

TEST_F(MergeAnimProxyTest, ARingOfRadiusZeroKeepsTheBallsOnTheTarget) {
    MergeAnimProxy anim = Make(balls, 0);
    for (float t : {0.3f, 0.7f, 1.2f}) EXPECT_LT(glm::distance(anim.PositionAt(2, t), kTarget), 1e-5f) << t;
}

TEST_F(MergeAnimProxyTest, TwoBallsTakeTheFirstTwoSlotsAndTheSameTime) {
    MergeAnimProxy anim = Make({balls[0], balls[1]});
    ASSERT_EQ(anim.mStartStep2.size(), 2u);
    EXPECT_LT(glm::distance(anim.mStartStep2[1], glm::vec3(0, 11, 0)), 1e-5f);
    EXPECT_FLOAT_EQ(anim.mAnimTime, 1.3f);
}

} // namespace
