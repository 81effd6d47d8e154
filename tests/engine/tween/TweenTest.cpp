/*
 * Runs tweens through real frames and checks the values they write, their callbacks and the state
 * of their handles. Most tests start a tween on the fixture's transform, step a known number of
 * frames and compare the position with a value that follows from the elapsed time. Tweens start
 * from the target's current value, so tests that run several cases reset the manager and the
 * transform before each one. Callbacks capture locals by reference, which works because the tweens
 * finish, die or are reset with the fixture.
 */
#include "TweenFixture.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/ValueTweens.h"

#include <functional>
#include <string>

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;

using TweenTest = TweenFixture;

TEST_F(TweenTest, MoveEasesOutQuadAndEndsExactlyOnTime) {
    int completions = 0;
    // No ease is set, so this also pins down the default curve.
    Tween tween = engine::DOMove(t, {10, 0, 0}, 1).OnComplete([&] { ++completions; });
    Frames(5, 0.1);
    EXPECT_NEAR(t.position().x, 7.5f, 1e-4f);  // out-quad is at 3/4 halfway
    EXPECT_TRUE(tween.IsPlaying());
    // Ten steps of 0.1 need not add up to exactly 1 in floating point, yet the tween has to finish
    // on the tenth and land on its end value without a remainder, hence the exact comparison.
    Frames(5, 0.1);
    EXPECT_EQ(t.position(), glm::vec3(10, 0, 0));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());  // auto-killed
    // Further frames show that a finished tween does not report completion again.
    Frames(3, 0.1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EveryKindReachesItsEnd) {
    engine::GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetLocalPosition({100, 0, 0});
    // The parent sits at x = 100, so local and world results differ and a tween that mixed up the
    // two spaces would fail: local x = 1 is world x = 101.
    t.SetParent(&parent.transform(), false);
    float alpha = 1;
    glm::vec3 colour(0);
    engine::DOLocalMove(t, {1, 2, 3}, 0.5f);
    engine::DOScale(t, 3, 1);
    engine::DOLocalRotate(t, {0, 90, 0}, 1);
    // Value tweens know only a getter and a setter; here they work on locals, which have to
    // outlive the tweens.
    engine::DOTo([&] { return alpha; }, [&](float a) { alpha = a; }, 0, 1);
    engine::DOTo([&] { return colour; }, [&](const glm::vec3& c) { colour = c; }, glm::vec3(1, 0.5f, 0.25f), 1);
    Frames(4);
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(t.position(), glm::vec3(101, 2, 3));
    EXPECT_EQ(t.localScale(), glm::vec3(3));
    EXPECT_NEAR(t.localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(colour, glm::vec3(1, 0.5f, 0.25f));
    EXPECT_EQ(Tweens().ActiveCount(), 0);

    // A world-space move under the same parent: reaching world 0 takes a local x of -100.
    engine::DOMove(t, {0, 0, 0}, 1);
    Frames(4);
    EXPECT_EQ(t.position(), glm::vec3(0, 0, 0));
    EXPECT_EQ(t.localPosition(), glm::vec3(-100, 0, 0));
}

TEST_F(TweenTest, Loops) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        int frames;  // of 0.25 s
        float x;
        bool complete;
    };
    // Linear 0 → 10 in 1 s per loop.
    const Case cases[] = {
        {"restart, mid second loop", 2, LoopType::Restart, 5, 2.5f, false},
        {"restart, end", 2, LoopType::Restart, 8, 10, true},
        {"incremental, mid second loop", 3, LoopType::Incremental, 5, 12.5f, false},
        {"incremental, end", 3, LoopType::Incremental, 12, 30, true},
        {"yoyo, mid second loop", 2, LoopType::Yoyo, 5, 7.5f, false},
        {"yoyo, end", 2, LoopType::Yoyo, 8, 0, true},
        {"endless restart", -1, LoopType::Restart, 13, 2.5f, false},
        {"endless incremental", -1, LoopType::Incremental, 13, 32.5f, false},
        {"zero loops count as one", 0, LoopType::Restart, 4, 10, true},
    };
    // Five frames are 1.25 s, a quarter into the second loop. Restart gives 10 * 0.25 = 2.5,
    // incremental adds the finished loop for 12.5, and yoyo runs back from 10 to 7.5. Thirteen
    // frames are 3.25 s, so the endless incremental case has three finished loops behind it: 30 +
    // 2.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Endless tweens from an earlier case would otherwise keep writing to the same transform,
        // and their callbacks refer to a counter that has gone out of scope.
        Tweens().Reset();
        t.SetPosition({0, 0, 0});
        int completions = 0;
        Tween tween = engine::DOMove(t, {10, 0, 0}, 1)
                          .SetEase(Ease::Linear)
                          .SetLoops(c.loops, c.type)
                          .OnComplete([&] { ++completions; });
        Frames(c.frames);
        EXPECT_NEAR(t.position().x, c.x, 1e-4f);
        EXPECT_EQ(completions, c.complete ? 1 : 0);
        EXPECT_EQ(tween.IsActive(), !c.complete);
    }
}

TEST_F(TweenTest, KillCompletePauseRewindAndRestart) {
    struct Case {
        const char* name;
        bool endless;
        // Takes both the handle and the target, so a case can act on the one tween or on whatever
        // runs on the transform.
        std::function<void(Tween&, engine::Transform&)> act;
        float xAfterAct;
        float xLater;  // after 0.75 s more
        int completions;
        bool active;
    };
    // Each action happens at 0.5 s, when x is 5, and 0.75 s follow. An untouched tween would end
    // at 10, while a restarted one gets only to 7.5. The endless tween that ignores Complete is at
    // 1.25 s by then, a quarter into its second loop, so x is 2.5.
    const Case cases[] = {
        {"kill", false, [](Tween& w, engine::Transform&) { w.Kill(); }, 5, 5, 0, false},
        {"kill completing", false, [](Tween& w, engine::Transform&) { w.Kill(true); }, 10, 10, 1, false},
        {"complete", false, [](Tween& w, engine::Transform&) { w.Complete(); }, 10, 10, 1, false},
        {"complete without auto-kill", false,
         [](Tween& w, engine::Transform&) {
             // Has to come before Complete(), which would otherwise release the tween and leave
             // the handle inactive.
             w.SetAutoKill(false);
             w.Complete();
         },
         10, 10, 1, true},
        {"pause", false, [](Tween& w, engine::Transform&) { w.Pause(); }, 5, 5, 0, true},
        {"pause, play", false,
         [](Tween& w, engine::Transform&) {
             w.Pause();
             w.Play();
         },
         5, 10, 1, false},
        {"rewind", false, [](Tween& w, engine::Transform&) { w.Rewind(); }, 0, 0, 0, true},
        {"restart", false, [](Tween& w, engine::Transform&) { w.Restart(); }, 0, 7.5f, 0, true},
        {"kill the target's tweens", false, [](Tween&, engine::Transform& tr) { engine::DOKill(tr); }, 5, 5, 0, false},
        {"complete the target's tweens", false, [](Tween&, engine::Transform& tr) { engine::DOKill(tr, true); }, 10,
         10, 1, false},
        {"rewind the target's tweens", false, [](Tween&, engine::Transform& tr) { engine::DORewind(tr); }, 0, 0, 0,
         true},
        {"endless: kill completing only kills", true, [](Tween& w, engine::Transform&) { w.Kill(true); }, 5, 5, 0,
         false},
        {"endless: complete does nothing", true, [](Tween& w, engine::Transform&) { w.Complete(); }, 5, 2.5f, 0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tweens().Reset();
        t.SetPosition({0, 0, 0});
        int completions = 0;
        Tween tween = engine::DOMove(t, {10, 0, 0}, 1)
                          .SetEase(Ease::Linear)
                          .SetLoops(c.endless ? -1 : 1)
                          .OnComplete([&] { ++completions; });
        Frames(2);
        // An assertion rather than an expectation: the values in the table mean nothing unless the
        // action starts from halfway.
        ASSERT_NEAR(t.position().x, 5, 1e-4f);
        c.act(tween, t);
        EXPECT_NEAR(t.position().x, c.xAfterAct, 1e-4f);
        Frames(3);
        EXPECT_NEAR(t.position().x, c.xLater, 1e-4f);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(tween.IsActive(), c.active);
    }
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    engine::GameObject& other = scene.CreateObject("other");
    engine::Time::SetTimeScale(0);
    Tween scaled = engine::DOMove(t, {10, 0, 0}, 1);
    // SetUpdate(true) puts this tween on unscaled time, so four frames take it through its full
    // second.
    Tween unscaled = engine::DOMove(other.transform(), {10, 0, 0}, 1).SetUpdate(true);
    Frames(4);
    EXPECT_EQ(t.position().x, 0);
    // A tween held up by the time scale still counts as playing; only its clock stands still.
    EXPECT_TRUE(scaled.IsPlaying());
    EXPECT_EQ(other.transform().position().x, 10);
    EXPECT_FALSE(unscaled.IsActive());
}

TEST_F(TweenTest, DelayWaitsAndStartValuesAreTakenWhenItEnds) {
    Tween tween = engine::DOMove(t, {10, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(1);
    EXPECT_EQ(t.position().x, 0);
    // The delay is two frames, so this change falls inside it.
    t.SetPosition({4, 0, 0});  // moved by something else while the tween waits
    Frames(1);
    EXPECT_EQ(t.position().x, 4);
    // Halfway from the new start: 4 + (10 - 4) * 0.5 = 7. A start value taken at creation would
    // give 5.
    Frames(2);
    EXPECT_NEAR(t.position().x, 7, 1e-4f);
    Frames(2);
    EXPECT_EQ(t.position().x, 10);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, PerTargetOperationsTouchOnlyThatTarget) {
    engine::GameObject& other = scene.CreateObject("other");
    engine::DOMove(t, {10, 0, 0}, 1).SetEase(Ease::Linear);
    engine::DOScale(t, 2, 1).SetEase(Ease::Linear);
    engine::DOMove(other.transform(), {10, 0, 0}, 1).SetEase(Ease::Linear);
    Frames(1);
    // The per-target calls return how many tweens they affected, here the move and the scale.
    EXPECT_EQ(engine::DOPause(t), 2);
    Frames(1);
    EXPECT_NEAR(t.position().x, 2.5f, 1e-4f);
    EXPECT_NEAR(other.transform().position().x, 5, 1e-4f);
    EXPECT_TRUE(Tweens().IsTweening(&t));
    EXPECT_EQ(engine::DOPlay(t), 2);
    // The paused frame does not count for this target: it has run 0.5 s and is at 5, not at 7.5.
    Frames(1);
    EXPECT_NEAR(t.position().x, 5, 1e-4f);
    EXPECT_EQ(engine::DOKill(t), 2);
    EXPECT_FALSE(Tweens().IsTweening(&t));
    EXPECT_TRUE(Tweens().IsTweening(&other.transform()));
    EXPECT_EQ(Tweens().ActiveCount(), 1);
    // Nothing is left on this target, so a second kill reports zero.
    EXPECT_EQ(engine::DOKill(t), 0);
}

TEST_F(TweenTest, TweensOfDestroyedTargetsStopWithoutCallbacks) {
    engine::GameObject& doomed = scene.CreateObject("doomed");
    engine::GameObject& child = scene.CreateObject("child");
    // The child is never passed to Destroy() itself; it goes with its parent, and its tween has to
    // stop too.
    child.transform().SetParent(&doomed.transform());
    int completions = 0;
    Tween move = engine::DOMove(doomed.transform(), {10, 0, 0}, 1).OnComplete([&] { ++completions; });
    Tween childMove = engine::DOLocalMove(child.transform(), {1, 0, 0}, 1).OnComplete([&] { ++completions; });
    Tween survivor = engine::DOMove(t, {10, 0, 0}, 1);
    Frames(1);
    scene.Destroy(doomed);
    Frames(1);  // destroyed objects live to the end of the frame; their tweens still run
    EXPECT_TRUE(move.IsActive());
    // Ends the life of the objects at a known point, so that the next call acts on a handle whose
    // target is already gone.
    scene.FlushDestroys();
    // Completing a tween of a dead target must not touch it.
    childMove.Kill(true);
    Frames(4);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(t.position().x, 10);
    EXPECT_FALSE(survivor.IsActive());
}

TEST_F(TweenTest, ValueTweensStopWhenTheirComponentIsDestroyed) {
    struct Fader : engine::Component {
        float alpha = 1;
    };
    Fader& fader = object.AddComponent<Fader>();
    int writes = 0;
    // Nothing in the two lambdas tells the manager whose value this is. SetTarget() ties the tween
    // to the component, which lets it be killed by target and stopped when the component is
    // destroyed.
    Tween fade = engine::DOTo([&fader] { return fader.alpha; },
                              [&fader, &writes](float a) {
                                  fader.alpha = a;
                                  ++writes;
                              },
                              0, 1)
                     .SetTarget(fader);
    Frames(1);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Tweens().Kill(&fader), 1);
    // The new tween's target is destroyed before any frame runs, so neither its getter nor its
    // setter may be called and the count stays at 1.
    fade = engine::DOTo([&fader] { return fader.alpha; }, [&writes](float) { ++writes; }, 0, 1).SetTarget(fader);
    scene.Destroy(fader);
    scene.FlushDestroys();
    Frames(2);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    engine::GameObject& other = scene.CreateObject("other");
    // Declared outside the callback so that the handle of the tween started there can be checked
    // afterwards.
    Tween follower;
    Tween victim = engine::DOMove(other.transform(), {10, 0, 0}, 2).SetEase(Ease::Linear);
    engine::DOMove(t, {1, 0, 0}, 0.5f).OnComplete([&] {
        victim.Kill();
        follower = engine::DOMove(t, {5, 0, 0}, 1).SetEase(Ease::Linear);
    });
    Frames(2);
    EXPECT_FALSE(victim.IsActive());
    ASSERT_TRUE(follower.IsActive());
    EXPECT_EQ(follower.Elapsed(), 0);  // started during the walk: runs from the next frame
    EXPECT_EQ(t.position().x, 1);
    // Half of the follower's second: 1 + (5 - 1) * 0.5 = 3.
    Frames(2);
    EXPECT_NEAR(t.position().x, 3, 1e-4f);

    // A callback that kills every tween of its own target, itself included.
    int calls = 0;
    Tweens().Reset();
    // The move ends in the first frame and its callback completes the ten-second scale, which
    // jumps to 4 and makes the second call. The move must not complete again from inside its own
    // callback, or the count would go past 2 and the calls would nest.
    engine::DOMove(t, {0, 0, 0}, 0.25f).OnComplete([&] {
        ++calls;
        engine::DOKill(t, true);
    });
    engine::DOScale(t, 4, 10).OnComplete([&] { ++calls; });
    Frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(t.localScale(), glm::vec3(4));
    EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, HandlesOfReusedSlotsDoNotReachTheNewTween) {
    Tween old = engine::DOMove(t, {1, 0, 0}, 0.25f);
    Frames(1);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = engine::DOMove(t, {2, 0, 0}, 1);
    // The old tween has ended, so its pool slot may now belong to the new one. A handle that
    // identified only the slot would kill or pause the wrong tween here.
    old.Kill();
    old.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill(true);  // a default handle does nothing
}

TEST_F(TweenTest, RotationsTurnTheShortWayOrSpinBeyondAFullTurn) {
    engine::DOLocalRotate(t, {0, 90, 0}, 1).SetEase(Ease::Linear);
    Frames(2);
    glm::quat expected = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negation describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(t.localRotation(), expected)), 1, 1e-5);

    Tweens().Reset();
    t.SetLocalEulerAngles({0, 0, 0});
    // A full turn ends in the orientation it started from, so the short way would not move at all;
    // this mode keeps the whole 360 degrees.
    engine::DOLocalRotate(t, {0, 360, 0}, 5, engine::RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    Frames(25);  // 6.25 s: one full turn and a quarter
    expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_NEAR(std::abs(glm::dot(t.localRotation(), expected)), 1, 1e-5);
    // 8000 frames of 0.25 s are 2000 s, exactly 400 turns of 5 s, so the expected rotation is
    // still a quarter turn.
    Frames(400 * 20);  // a long spin stays exact
    EXPECT_NEAR(std::abs(glm::dot(t.localRotation(), expected)), 1, 1e-4);
}

TEST_F(TweenTest, ShakesStayWithinTheirStrengthFadeAndEndWhereTheyStarted) {
    // Runs one whole shake from a fixed start and returns the offset after each of its 100 frames.
    // Resetting first gives both runs the same conditions.
    auto shake = [&] {
        Tweens().Reset();
        t.SetLocalPosition({1, 2, 3});
        engine::DOShakePosition(t, 1, glm::vec3(2, 2, 0), 10, 90);
        std::vector<glm::vec3> offsets;
        for (int i = 0; i < 100; ++i) {
            Frames(1, 0.01);
            offsets.push_back(t.localPosition() - glm::vec3(1, 2, 3));
        }
        return offsets;
    };
    std::vector<glm::vec3> first = shake();
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 2, 3));
    float early = 0, late = 0;  // largest offsets of the first and the last quarter
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_LE(std::abs(first[i].x), 2 + 1e-4f);
        EXPECT_LE(std::abs(first[i].y), 2 + 1e-4f);
        // An axis with zero strength must not move at all, so no tolerance is given.
        EXPECT_EQ(first[i].z, 0);
        if (i < 25) early = std::max(early, glm::length(first[i]));
        if (i >= 75) late = std::max(late, glm::length(first[i]));
    }
    // Keeps the fade check below from passing on a shake that hardly moves.
    EXPECT_GT(early, 1.0f);
    EXPECT_LT(late, early / 2);
    // The same run shakes the same way.
    EXPECT_EQ(shake(), first);
}

} // namespace
