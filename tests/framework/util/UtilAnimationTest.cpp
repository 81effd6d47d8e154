/*
 * Poses a two-clip player through the seek helpers of Util and reads the object's local x to tell
 * which pose was applied. The fixture builds the player anew before each test, while all rows of
 * the seek table share one player, so a pose stays until the next seek replaces it. Two further
 * tests cover the speed helper and the memberwise copy, the latter without a scene.
 */
#include "engine/animation/Animation.h"
#include "engine/core/Scene.h"
#include "framework/util/Util.h"

#include <gtest/gtest.h>

namespace {

// A player with two clips moving the object along x: "slide" 0 → 10 over 2 s (the default),
// "lift" 0 → 4 over 1 s.
class UtilAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        animation = &scene.CreateObject("mover").AddComponent<engine::Animation>();
        animation->AddClip(Clip("slide", 2, 10));
        animation->AddClip(Clip("lift", 1, 4));
    }
    static engine::AnimationClip Clip(const char* name, float length, float endX) {
        engine::AnimationClip clip;
        clip.SetName(name);
        // Two keys make a straight ramp: slide at 0.5 s gives 10 · 0.5 / 2 = 2.5.
        clip.SetCurve("", engine::AnimatedProperty::LocalPositionX, engine::AnimationCurve({{0, 0}, {length, endX}}));
        return clip;
    }
    float X() const { return animation->transform().localPosition().x; }

    engine::Scene scene;
    engine::Animation* animation = nullptr;
};

TEST_F(UtilAnimationTest, SeekingPosesTheClipAndLeavesItStopped) {
    struct Case {
        bool byProgress;
        const char* clip;  // null: the default clip
        float pos;
        float x;
    };
    // A position of -1 selects the end of the clip, for seconds and progress alike. The two units
    // differ on slide: 0.5 s is a quarter of it, 0.5 progress is half of it.
    const Case cases[] = {
        {false, nullptr, 0.5f, 2.5f}, {false, nullptr, -1, 10},  {false, "lift", 0.25f, 1},
        {true, nullptr, 0.5f, 5},     {true, "lift", -1, 4},     {true, "lift", 0.75f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.byProgress ? "progress " : "pos ") + (c.clip ? c.clip : "default") + " " +
                     std::to_string(c.pos));
        if (c.byProgress) c.clip ? Util::SeekProgress(*animation, c.clip, c.pos) : Util::SeekProgress(*animation, c.pos);
        else c.clip ? Util::SeekPos(*animation, c.clip, c.pos) : Util::SeekPos(*animation, c.pos);
        EXPECT_FLOAT_EQ(X(), c.x);
        EXPECT_FALSE(animation->isPlaying());
    }
    // A clip the player lacks changes nothing.
    Util::SeekPos(*animation, "missing", 1);
    Util::SeekProgress(*animation, "missing", 1);
    // Still 3 from the last row of the table, lift at progress 0.75, so this value depends on the
    // row order.
    EXPECT_FLOAT_EQ(X(), 3);
}

TEST_F(UtilAnimationTest, TheSpeedIsThatOfTheDefaultClip) {
    Util::SetAnimSpeed(*animation, 2);
    EXPECT_FLOAT_EQ(animation->GetState("slide")->speed(), 2);
    EXPECT_FLOAT_EQ(animation->GetState("lift")->speed(), 1);
    engine::Animation& empty = scene.CreateObject("still").AddComponent<engine::Animation>();
    Util::SetAnimSpeed(empty, 3);  // no clip: nothing
}

TEST(UtilMemberwiseCopy, CopiesFieldsAndSharesWhatTheyPointTo) {
    int shared = 1;
    struct Row {
        int id;
        int* ref;
    } row{7, &shared};
    // The pointer is copied but not the int behind it, so the write through copy.ref shows in row
    // while the new id does not.
    Row copy = Util::MemberwiseCopy(row);
    copy.id = 8;
    *copy.ref = 2;
    EXPECT_EQ(row.id, 7);
    EXPECT_EQ(*row.ref, 2);
}

} // namespace
