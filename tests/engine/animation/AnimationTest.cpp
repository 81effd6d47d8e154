/*
 * Exercises clip playback through the legacy-style player: clips are built from curves, added to a
 * component, and pushed forward by the static driver. A test adds a clip, plays it, lets Frames
 * hand fixed steps to AnimationDriver::AdvanceAll, then reads the pose back from the transform.
 * The clock is not stepped here, so the dt given to the driver is what moves a clip. The driver's
 * list of enabled players is shared by the process, which is why the last test also checks that a
 * destroyed player leaves it.
 */
#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimatedProperty;
using engine::Animation;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::WrapMode;

// Local x from 0 to 10 over 2 s.
AnimationClip Slide(const char* name, WrapMode mode = WrapMode::Default) {
    AnimationClip clip(name);
    // The empty path aims the curve at the object that carries the player. Linear from 0 to 10
    // over 2 s is 5 units per second, so one default frame of 0.5 s moves x by 2.5.
    clip.SetCurve("", AnimatedProperty::LocalPositionX, AnimationCurve::Linear(0, 0, 2, 10));
    clip.SetWrapMode(mode);
    return clip;
}

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Time::Reset();
    }
    void Frames(int count, float dt = 0.5f) {
        for (int i = 0; i < count; ++i) engine::AnimationDriver::AdvanceAll(dt);
    }
    float X() const { return object.transform().localPosition().x; }

    // Initialised in this order: the object is created from the scene and the component from the
    // object, so the scene has to stay first.
    engine::Scene scene;
    engine::GameObject& object = scene.CreateObject("ball");
    Animation& animation = object.AddComponent<Animation>();
};

TEST_F(AnimationTest, WrapModes) {
    struct Case {
        WrapMode mode;
        int frames;  // of 0.5 s
        float x;
        bool playing;
        float time;
    };
    // Clip time keeps growing while the pose wraps. Loop after 5 frames is at 2.5 s, which is 0.5
    // s into the second round, so x is 2.5. PingPong at 2.5 s is 0.5 s into the way back, 10 - 2.5
    // = 7.5, and at 4.5 s it is 0.5 s into its second 4 s cycle, again 2.5. Default ends as Once
    // does.
    const Case cases[] = {
        {WrapMode::Once, 3, 7.5f, true, 1.5f},
        {WrapMode::Once, 4, 10, false, 0},  // last pose, then stopped and rewound
        {WrapMode::Default, 5, 10, false, 0},
        {WrapMode::Loop, 5, 2.5f, true, 2.5f},
        {WrapMode::PingPong, 5, 7.5f, true, 2.5f},
        {WrapMode::PingPong, 9, 2.5f, true, 4.5f},
        {WrapMode::ClampForever, 9, 10, true, 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The same name is added for each case, so the new clip with its own mode has to take the
        // place of the previous one.
        animation.AddClip(Slide("slide", c.mode));
        // Clears the pose left by the previous case, which could otherwise pass for this one's
        // result.
        object.transform().SetLocalPosition({0, 0, 0});
        ASSERT_TRUE(animation.Play("slide"));
        Frames(c.frames);
        EXPECT_NEAR(X(), c.x, 1e-4f);
        EXPECT_EQ(animation.isPlaying(), c.playing);
        EXPECT_NEAR(animation["slide"]->time(), c.time, 1e-4f);
        animation.Stop();
    }
}

TEST_F(AnimationTest, PlayStopRewindSpeedAndTheDefaultClip) {
    animation.AddClip(Slide("first"));
    animation.AddClip(Slide("second", WrapMode::Loop));
    // The first clip added becomes the default, the one Play() without a name starts; adding a
    // second does not change it.
    EXPECT_EQ(animation.defaultClipName(), "first");
    EXPECT_EQ(animation.GetClipCount(), 2);
    EXPECT_FALSE(animation.Play("missing"));

    ASSERT_TRUE(animation.Play());
    Frames(1);
    EXPECT_NEAR(X(), 2.5f, 1e-4f);
    animation.Play();  // already playing: goes on from where it is
    Frames(1);
    EXPECT_NEAR(X(), 5, 1e-4f);
    EXPECT_NEAR(animation["first"]->normalizedTime(), 0.5f, 1e-6f);

    animation.Play("second");  // stops the other
    EXPECT_FALSE(animation.IsPlaying("first"));
    EXPECT_EQ(animation["first"]->time(), 0);
    animation["second"]->SetSpeed(2);
    // Speed 2 turns the 0.5 s frame into 1 s of clip, so x is 5 and not 2.5.
    Frames(1);
    EXPECT_NEAR(X(), 5, 1e-4f);
    animation.Rewind();
    EXPECT_TRUE(animation.IsPlaying("second"));
    // From zero the doubled frame reaches 1 s again. Without the rewind the clip would stand at 2
    // s, the loop point, and x would not be 5.
    Frames(1);
    EXPECT_NEAR(X(), 5, 1e-4f);

    animation.Stop();
    EXPECT_FALSE(animation.isPlaying());
    Frames(2);
    EXPECT_NEAR(X(), 5, 1e-4f);  // a stopped clip leaves the pose alone
}

TEST_F(AnimationTest, SeekingPosesWithoutPlaying) {
    // Play, set the time, sample, stop: the object shows that moment of the clip.
    animation.AddClip(Slide("slide"));
    animation.Play("slide");
    animation["slide"]->SetTime(0.4f);
    // Sample writes the pose for the time just set, without a frame: 0.4 s at 5 units per second
    // gives 2. The Stop that follows leaves this pose in place.
    animation.Sample();
    animation.Stop();
    EXPECT_NEAR(X(), 2, 1e-4f);
    EXPECT_FALSE(animation.isPlaying());
    animation.Play("slide");
    // Normalized time 1 is the full 2 s. It has to show the last pose, 10, rather than wrap to the
    // start.
    animation["slide"]->SetNormalizedTime(1);
    animation.Sample();
    animation.Stop();
    EXPECT_NEAR(X(), 10, 1e-4f);
}

TEST_F(AnimationTest, ClipsPoseChildrenAndKeepWhatTheyDoNotAnimate) {
    engine::GameObject& arm = scene.CreateObject("Arm");
    arm.transform().SetParent(&object.transform());
    arm.transform().SetLocalPosition({1, 2, 3});
    arm.transform().SetLocalEulerAngles({30, 0, 0});
    AnimationClip wave("wave");
    wave.SetCurve("Arm", AnimatedProperty::LocalEulerY, AnimationCurve::Linear(0, 0, 1, 90));
    wave.SetCurve("Arm", AnimatedProperty::LocalScaleX, AnimationCurve::Linear(0, 1, 1, 3));
    // No object has this path. The curve must be passed over without keeping the two Arm curves
    // from being applied.
    wave.SetCurve("Missing/Child", AnimatedProperty::LocalPositionX, AnimationCurve::Linear(0, 0, 1, 1));
    EXPECT_EQ(wave.length(), 1);
    animation.AddClip(std::move(wave));
    animation.Play("wave");
    // Half of the 1 s clip: Euler y is 45 and scale x is 1 + 0.5 * 2 = 2. Euler x stays 30, so
    // animating one angle must not reset the others.
    Frames(1);
    glm::vec3 euler = arm.transform().localEulerAngles();
    EXPECT_NEAR(euler.x, 30, 1e-3f);
    EXPECT_NEAR(euler.y, 45, 1e-3f);
    EXPECT_EQ(arm.transform().localScale(), glm::vec3(2, 1, 1));
    EXPECT_EQ(arm.transform().localPosition(), glm::vec3(1, 2, 3));
}

TEST_F(AnimationTest, OnlyEnabledPlayersOfActiveObjectsAdvance) {
    animation.AddClip(Slide("slide", WrapMode::Loop));
    animation.Play();
    object.SetActive(false);
    Frames(1);
    EXPECT_EQ(X(), 0);
    object.SetActive(true);
    animation.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(X(), 0);
    animation.SetEnabled(true);
    // One frame's worth of movement, 2.5, shows that the two skipped frames added no time that is
    // caught up later.
    Frames(1);
    EXPECT_NEAR(X(), 2.5f, 1e-4f);
    scene.Destroy(object);
    // Destroy takes effect at the flush. From here on the fixture's object and animation
    // references must not be used, X() included.
    scene.FlushDestroys();
    EXPECT_EQ(engine::AnimationDriver::EnabledCount(), 0u);
    Frames(1);  // the destroyed player is gone from the list
}

} // namespace
