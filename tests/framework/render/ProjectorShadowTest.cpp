/*
 * Runs the shadow component inside a small scene and checks the texture, camera and projector it
 * sets up. StartAndUpdate drives it: the first pass starts the component, and later passes pick up
 * fields changed in between. Casters are drawn either through a command buffer filled from the
 * objects under mRenderTarget, or by the camera itself with a layer mask and a replacement shader.
 */
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderTexture.h"
#include "framework/render/ProjectorShadow.h"
#include "framework/render/RenderVis.h"

#include <gtest/gtest.h>

namespace {

using Tansy::ProjectorShadow;
using Tansy::RenderVis;

class ProjectorShadowTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    ProjectorShadow& Make() {
        auto& shadow = scene.CreateObject("Shadow").AddComponent<ProjectorShadow>();
        // Must be set before the first StartAndUpdate, as the texture is created there.
        shadow.mRenderTexSize = 64;
        return shadow;
    }
    engine::Scene scene;
    engine::LogCapture capture;
};

TEST_F(ProjectorShadowTest, StartBuildsTextureCameraAndProjector) {
    ProjectorShadow& shadow = Make();
    scene.StartAndUpdate();
    EXPECT_EQ(capture.Count("ProjectShadow Start"), 1u);
    ASSERT_NE(shadow.ShadowTexture(), nullptr);
    EXPECT_EQ(shadow.ShadowTexture()->name(), "ShadowRT");
    EXPECT_EQ(shadow.ShadowTexture()->depth(), 0);
    // Make changes the texture size only, so 23 and -100 are what the component uses by default.
    EXPECT_FLOAT_EQ(shadow.ShadowCamera()->orthographicSize(), 23);
    EXPECT_FLOAT_EQ(shadow.ShadowCamera()->depth(), -100);
    EXPECT_EQ(shadow.ShadowCamera()->targetTexture(), shadow.ShadowTexture());
    EXPECT_EQ(shadow.ShadowCamera()->cullingMask(), 0u);  // command-buffer mode draws nothing itself
}

TEST_F(ProjectorShadowTest, SwitchesAndResizesAtRunTime) {
    ProjectorShadow& shadow = Make();
    scene.StartAndUpdate();
    shadow.UseShadow = false;
    scene.StartAndUpdate();
    EXPECT_FALSE(shadow.ShadowCamera()->enabled());
    EXPECT_FALSE(shadow.ShadowProjector()->enabled());
    shadow.UseShadow = true;
    shadow.ProjectorSize = 12;
    scene.StartAndUpdate();
    EXPECT_TRUE(shadow.ShadowCamera()->enabled());
    EXPECT_FLOAT_EQ(shadow.ShadowProjector()->orthographicSize(), 12);
    // One size feeds both, so the area the camera captures matches the area the projector covers.
    EXPECT_FLOAT_EQ(shadow.ShadowCamera()->orthographicSize(), 12);
    shadow.mLayerCaster = 1u << 8;
    shadow.UseCommandBuf = false;
    scene.StartAndUpdate();
    // 1u << 8 is 256, the bit for layer 8 alone. The camera now draws the casters itself, and with
    // the buffer detached they are not drawn a second time.
    EXPECT_EQ(shadow.ShadowCamera()->cullingMask(), 1u << 8);
    EXPECT_NE(shadow.ShadowCamera()->replacementShader(), nullptr);
    EXPECT_TRUE(shadow.ShadowCamera()->commandBuffers().empty());
}

} // namespace

namespace {

TEST_F(ProjectorShadowTest, CommandBufferDrawsEveryCasterUnderTheTarget) {
    ProjectorShadow& shadow = Make();
    engine::GameObject& root = scene.CreateObject("Track");
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& ball = scene.CreateObject("Ball");
        ball.transform().SetParent(&root.transform());
        ball.AddComponent<RenderVis>();
        ball.AddComponent<engine::MeshRenderer>();
        if (i == 2) ball.SetActive(false);  // a ball waiting in the pool casts nothing
    }
    scene.StartAndUpdate();
    EXPECT_TRUE(shadow.CommandBuffer()->draws().empty());  // no target yet
    // The target may be assigned after Start; the next update picks it up and finds two active
    // balls out of three.
    shadow.mRenderTarget = &root.transform();
    scene.StartAndUpdate();
    EXPECT_EQ(shadow.CommandBuffer()->draws().size(), 2u);
    scene.StartAndUpdate();
    EXPECT_EQ(shadow.CommandBuffer()->draws().size(), 2u);  // refilled, not appended
}

} // namespace
