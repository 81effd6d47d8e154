/*
 * Drives a small state machine, Idle to Jump to Land and back, and checks which state it is in
 * after a known number of frames. Triggers, exit times and direct Play calls cause the moves; each
 * state holds its own height, so local y shows that the pose follows the state. States and
 * transitions are added before the scene starts, because Start enters the default state. After
 * that the tests step AnimationDriver by 0.25 s a frame.
 */
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Animator;
using engine::WrapMode;

// A clip that holds local y at `height` for `seconds`.
AnimationClip Hold(float height, float seconds, WrapMode mode) {
    AnimationClip clip;
    // Two keys of equal value: the pose never changes, but the second key gives the clip its
    // length, which exit times are measured against.
    clip.SetCurve("", AnimatedProperty::LocalPositionY, AnimationCurve::Linear(0, height, seconds, height));
    clip.SetWrapMode(mode);
    return clip;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Time::Reset();
        // Added first, and it is the state the tests find themselves in after Start.
        animator.AddState("Idle", Hold(0, 1, WrapMode::Loop));
        animator.AddState("Jump", Hold(5, 1, WrapMode::Once));
        animator.AddState("Land", Hold(1, 0.5f, WrapMode::Once));
        animator.AddTransition("Idle", "Jump", "jump");
        animator.AddTransition("Jump", "Land", "", 1);      // when the jump has played
        animator.AddTransition("Land", "Idle", "");         // no condition: at the clip's end
        animator.AddTransition("", "Idle", "reset");        // from any state
        scene.StartAndUpdate();                             // Start enters the default state
    }
    void Frames(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) engine::AnimationDriver::AdvanceAll(dt);
    }
    float Y() const { return object.transform().localPosition().y; }

    engine::Scene scene;
    engine::GameObject& object = scene.CreateObject("runner");
    Animator& animator = object.AddComponent<Animator>();
};

TEST_F(AnimatorTest, TriggersAndExitTimesMoveBetweenStates) {
    EXPECT_TRUE(animator.IsInState("Idle"));
    Frames(6);
    EXPECT_TRUE(animator.IsInState("Idle"));  // looping, no trigger
    // Six frames are 1.5 s of a 1 s clip. The value counts finished loops and is not wrapped to
    // 0.5.
    EXPECT_NEAR(animator.normalizedTime(), 1.5f, 1e-5f);

    animator.SetTrigger("jump");
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Jump"));
    EXPECT_FALSE(animator.IsTriggerSet("jump"));  // consumed
    EXPECT_EQ(Y(), 5);
    // The frame that entered Jump adds no time to it. Three more frames make 0.75 of the clip,
    // still short of the exit time 1; the fourth reaches it and moves on to Land.
    Frames(3);
    EXPECT_TRUE(animator.IsInState("Jump"));
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Land"));
    // Land lasts 0.5 s, so two frames end it, and the pose of Idle is applied in that same frame.
    Frames(2);
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_EQ(Y(), 0);
}

TEST_F(AnimatorTest, UnusedTriggersWaitUntilResetAndAnyStateTransitionsFireFromAnywhere) {
    animator.SetTrigger("reset");  // from Idle to Idle is no transition: it waits
    Frames(1);
    EXPECT_TRUE(animator.IsTriggerSet("reset"));
    animator.ResetTrigger("reset");
    EXPECT_FALSE(animator.IsTriggerSet("reset"));

    // Play poses at once, so y is 5 before a frame has run. The next frame only brings Jump to
    // 0.75, so its exit to Land is not due and the move to Idle must come from the trigger.
    ASSERT_TRUE(animator.Play("Jump", 0.5f));
    EXPECT_EQ(Y(), 5);
    animator.SetTrigger("reset");
    Frames(1);
    EXPECT_TRUE(animator.IsInState("Idle"));
    // An unknown state is refused and the current one goes on.
    EXPECT_FALSE(animator.Play("Fly"));
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, SpeedScalesEveryState) {
    // Set while Idle is current, yet it must also hold for Jump, entered afterwards: 2 * 0.25 s *
    // 2 = 1 s, the exit time.
    animator.SetSpeed(2);
    animator.Play("Jump");
    Frames(2);  // 0.5 s at double speed: the whole jump
    EXPECT_TRUE(animator.IsInState("Land"));
}

} // namespace
