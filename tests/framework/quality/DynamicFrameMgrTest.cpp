/*
 * Drives whole engine frames and checks which quality level the manager settles on. Each test
 * fetches the manager after the fixture has reset engine and framework, then steps frames with a
 * chosen GPU time and reads the level and the settings that follow. A level can come from measured
 * times, from the fallback without timing, or from a forced choice.
 */
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/EngineReset.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameTimingManager.h"
#include "engine/render/QualitySettings.h"
#include "framework/FrameworkReset.h"
#include "framework/quality/DynamicFrameMgr.h"

#include <gtest/gtest.h>

namespace {

using Tansy::DynamicFrameMgr;
using Tansy::DynamicType;

class DynamicFrameMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::ResetForRun();
        Tansy::ResetForRun();
    }
    void TearDown() override { Tansy::ResetForRun(); }
    // Frames with the GPU taking `gpuMs` each (0: the driver cannot time it).
    void Frames(DynamicFrameMgr& mgr, int n, double gpuMs) {
        for (int i = 0; i < n; ++i) {
            // The time is recorded before the step so that this frame can see it; for 0 nothing is
            // recorded at all.
            if (gpuMs > 0) engine::FrameTimingManager::Record({gpuMs, gpuMs});
            frames.Step(1.0 / 60);
        }
        (void)mgr;
    }
    engine::Scene scene;
    // Built from scene, so it must be declared after it: members are initialized in declaration
    // order.
    engine::Runtime frames{scene};
};

TEST_F(DynamicFrameMgrTest, WithoutGpuTimingNormalFromFrame150) {
    DynamicFrameMgr& mgr = *DynamicFrameMgr::Instance();
    Frames(mgr, 149, 0);
    EXPECT_EQ(mgr.mDynamicType, DynamicType::None);
    Frames(mgr, 1, 0);
    EXPECT_EQ(mgr.mDynamicType, DynamicType::Normal);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_EQ(engine::QualitySettings::shadows(), engine::ShadowQuality::Disable);
}

TEST_F(DynamicFrameMgrTest, HysteresisKeepsHighAt18Milliseconds) {
    DynamicFrameMgr& mgr = *DynamicFrameMgr::Instance();
    Frames(mgr, 200, 12);
    EXPECT_EQ(mgr.mDynamicType, DynamicType::High);
    Frames(mgr, 60, 18);
    // Sixty frames are enough to push the 12 ms samples out of the mean, yet the level holds
    // because it was High before.
    EXPECT_NEAR(mgr.mMeanGpuTimes, 18, 1e-9);
    EXPECT_EQ(mgr.mDynamicType, DynamicType::High);
    Frames(mgr, 60, 50);
    EXPECT_EQ(mgr.mDynamicType, DynamicType::Low);
    Frames(mgr, 60, 18);  // from Low, 18 ms is Normal
    EXPECT_EQ(mgr.mDynamicType, DynamicType::Normal);
}

TEST_F(DynamicFrameMgrTest, ForcedLowScalesWideScreensTo720) {
    engine::Screen::SetSize(1080, 1920);
    engine::Camera& sceneCamera = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    DynamicFrameMgr::SetSceneCameraSource([&sceneCamera] { return &sceneCamera; });
    DynamicFrameMgr& mgr = *DynamicFrameMgr::Instance();
    mgr.IncForceDynamic();
    mgr.IncForceDynamic();
    mgr.IncForceDynamic();
    // Three steps from None reach Low; the fourth, further down, returns to None.
    EXPECT_EQ(mgr.mForceDynamicType, DynamicType::Low);
    Frames(mgr, 5, 5);
    EXPECT_EQ(mgr.mDynamicType, DynamicType::Low);
    // 720 / 1080 is about 0.667. Five frames suffice for a forced level, whereas the untimed case
    // waits for frame 150.
    EXPECT_FLOAT_EQ(engine::ScalableBufferManager::widthScaleFactor(), 720.0f / 1080);
    EXPECT_TRUE(sceneCamera.allowDynamicResolution());
    EXPECT_GT(mgr.mMeanGpuTimes, 0);  // still recorded
    mgr.IncForceDynamic();
    EXPECT_EQ(mgr.mForceDynamicType, DynamicType::None);
}

} // namespace
