/*
 * Checks how the camera manager fits its view to the screen's shape, trails a follow point, turns
 * drags into movement of that point and shares the layers between two cameras. The manager is a
 * singleton, so Make gives it a new camera and start values and then calls Init before a test uses
 * it. Frame plays one step of 1/60 s through the clock, input, manager and routines. Those engine
 * services are global as well, so SetUp brings them to a known state.
 */
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "framework/util/Util.h"
#include "game/scene/CameraMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

using Tansy::CameraMgr;
using Tansy::CtrlMode;

class CameraMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Time::Reset();
        engine::Input::Reset();
        engine::RoutineScheduler::Instance().Clear();
        // The pointer positions in the tests are pixels of this size, which makes (540, 960) the
        // centre of the screen.
        engine::Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        // TearDown runs before the fixture's scene member is destroyed, so no routine is left to
        // run on objects of a scene that is gone.
        engine::RoutineScheduler::Instance().Clear();
        engine::Screen::Reset();
    }
    CameraMgr& Make(bool orthographic) {
        CameraMgr& mgr = *CameraMgr::Instance();
        engine::GameObject& cam = scene.CreateObject("cam");
        mgr.mCamera = &cam.AddComponent<engine::Camera>();
        mgr.mCamera->SetOrthographic(orthographic);
        mgr.mOrthographic = orthographic;
        mgr.mCameraDis = 10;
        mgr.mCameraEuler = {30, 0, 0};
        // Init comes last because the camera, its projection and the distance must be in place by
        // then; the tests read the resulting size and position without running a frame.
        mgr.Init();
        return mgr;
    }
    // One frame; input events arrive at its start, as the platform delivers them.
    void Frame(CameraMgr& mgr, const std::function<void()>& input = {}) {
        engine::Time::BeginFrame(1.0 / 60);
        if (input) input();
        // The manager runs after the input callback and before EndFrame, so it sees this frame's
        // events while they are still current.
        mgr.LogicUpdate();
        engine::RoutineScheduler::Instance().ResumeFrame();
        engine::Input::EndFrame();
    }
    engine::Scene scene;
};

TEST_F(CameraMgrTest, OrthographicSizeKeepsTheWidthOnTallScreens) {
    CameraMgr& mgr = Make(true);
    EXPECT_FLOAT_EQ(mgr.mOrthographicSize, 8);
    engine::Screen::SetSize(1080, 2400);
    mgr.RefreshRatio(false);
    // The size grows with height over width only above the reference ratio: 2400/1080 = 2.2222,
    // and 8 * 2.2222 / 1.778667 = 9.995. At 1080x1920 the ratio is 1.7778, just below the
    // reference, so the size stays at 8 and is not scaled down to 7.996.
    EXPECT_NEAR(mgr.mOrthographicSize, 8 * (2400.0f / 1080) / 1.778667f, 1e-3f);
    EXPECT_NEAR(mgr.SceneUICamera()->orthographicSize(), 9.995f, 1e-3f);
    engine::Screen::SetSize(1080, 1920);
    mgr.RefreshRatio(false);
    EXPECT_FLOAT_EQ(mgr.mOrthographicSize, 8);
}

TEST_F(CameraMgrTest, TheCameraTrailsTheFollowPointAtItsDistance) {
    CameraMgr& mgr = Make(false);
    engine::Transform& cam = mgr.Camera()->transform();
    EXPECT_NEAR(glm::length(cam.position() - mgr.mCameraFollow->position()), 10, 1e-4f);
    mgr.ChangePos({4, 0, 0});
    // 120 frames are two seconds, time for the camera to settle at the new point. The forward
    // direction is read only afterwards.
    for (int i = 0; i < 120; ++i) Frame(mgr);
    glm::vec3 expected = glm::vec3(4, 0, 0) - cam.forward() * 10.0f;
    EXPECT_NEAR(glm::length(cam.position() - expected), 0, 1e-3f);
    glm::vec3 ahead = mgr.PosOfDis(10);
    EXPECT_NEAR(glm::length(ahead - glm::vec3(4, 0, 0)), 0, 1e-3f);
    glm::vec3 center = mgr.ScreenToWorldPoint(540, 960);
    EXPECT_NEAR(glm::length(center - glm::vec3(4, 0, 0)), 0, 1e-2f);
}

TEST_F(CameraMgrTest, DragsMoveTheFollowPointInsideItsBoxUnlessBlocked) {
    CameraMgr& mgr = Make(false);
    mgr.mCtrlMode = CtrlMode::X;
    mgr.CameraLowest = {-5, 0, 0};
    mgr.CameraHighest = {5, 0, 0};
    Frame(mgr, [] { engine::Input::PointerButton(0, true, {540, 960}); });
    // Finger to the left: the scene follows the finger, so the point moves right.
    Frame(mgr, [] { engine::Input::PointerMove({300, 960}); });
    // The pointer went 240 pixels left in one frame; this is the position that the glide after the
    // release must not fall behind.
    float moved = mgr.mCameraFollow->localPosition().x;
    EXPECT_GT(moved, 0);
    Frame(mgr, [] { engine::Input::PointerButton(0, false, {300, 960}); });
    for (int i = 0; i < 30; ++i) Frame(mgr);  // the glide carries on, clamped to the box
    EXPECT_GE(mgr.mCameraFollow->localPosition().x, moved);
    EXPECT_LE(mgr.mCameraFollow->localPosition().x, 5);

    bool blocked = true;
    mgr.SetmCanCtrl([&] { return !blocked; });
    float before = mgr.mCameraFollow->localPosition().x;
    Frame(mgr, [] { engine::Input::PointerButton(0, true, {540, 960}); });
    // This drag goes right, which would lower x. The point may already rest at the upper limit of
    // 5, where a further drag to the left would change nothing even if it were not blocked.
    Frame(mgr, [] { engine::Input::PointerMove({900, 960}); });
    EXPECT_FLOAT_EQ(mgr.mCameraFollow->localPosition().x, before);
}

TEST_F(CameraMgrTest, EqualBoxCornersPinTheFollowPoint) {
    CameraMgr& mgr = Make(false);
    mgr.mCtrlMode = CtrlMode::PlaneXZ;
    Frame(mgr, [] { engine::Input::PointerButton(0, true, {540, 960}); });
    // The drag changes both screen coordinates, so movement along either axis of the plane would
    // break the exact comparison with zero.
    Frame(mgr, [] { engine::Input::PointerMove({100, 500}); });
    EXPECT_EQ(mgr.mCameraFollow->localPosition(), glm::vec3(0));
}

TEST_F(CameraMgrTest, BackgroundPictureOrColour) {
    CameraMgr& mgr = Make(false);
    EXPECT_EQ(mgr.Camera()->clearFlags(), engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(mgr.Camera()->backgroundColor(), glm::vec4(1, 0.8f, 0.4f, 1));
    mgr.SetmBackGroundColor({0, 0, 1, 1});
    EXPECT_EQ(mgr.Camera()->backgroundColor(), glm::vec4(0, 0, 1, 1));
}

// The twin camera draws over the scene camera's picture: a layer both draw would show twice
// (see-through texts and effects blended over themselves) and cost a second scene pass.
TEST_F(CameraMgrTest, EachLayerIsDrawnByOneCameraOnly) {
    CameraMgr& mgr = Make(false);
    std::uint32_t sceneMask = mgr.Camera()->cullingMask(), twinMask = mgr.SceneUICamera()->cullingMask();
    EXPECT_EQ(sceneMask & twinMask, 0u);
    struct Case {
        int layer;
        bool byScene, byTwin;
    };
    for (Case c : {Case{static_cast<int>(LayerEnums::Default), true, false},
                   Case{static_cast<int>(LayerEnums::SceneUI), false, true}, Case{7, true, false}}) {
        SCOPED_TRACE(c.layer);
        // The shift binds tighter than the &, so this reads the single bit of the layer; the
        // parentheses are needed because != would otherwise be applied before the &.
        EXPECT_EQ((sceneMask >> c.layer & 1u) != 0, c.byScene);
        EXPECT_EQ((twinMask >> c.layer & 1u) != 0, c.byTwin);
    }
}

} // namespace
