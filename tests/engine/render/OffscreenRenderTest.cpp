// Real frames drawn offscreen (SDL's offscreen driver, Mesa's llvmpipe on CI) and read back.

#include "OffscreenFixture.h"
#include "RenderTestScene.h"

#include "engine/render/CommandBuffer.h"
#include "engine/render/ImageFile.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBatch.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextMeshBatch.h"
#include "engine/render/Texture.h"
#include "support/TempDir.h"

#include <cstdlib>

namespace {

using rendertest::kBackground;

// Alpha is ignored. The default tolerance is 2.5 steps of an 8-bit channel, which absorbs
// rounding: the background's green of 0.3 is 76.5 steps and can't be stored exactly.
bool Near(const glm::vec4& a, const glm::vec4& b, float tolerance = 2.5f / 255.0f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
// Compares ratios as well as level, so a ball passes at different brightnesses: its unlit colour
// has six times as much red as green. Grey fails because its channels are about equal, and the
// background fails on its red of 0.2 alone.
bool Reddish(const glm::vec4& c) { return c.r > 0.3f && c.r > 2 * c.g && c.r > 2 * c.b; }

class RenderTest : public OffscreenTest {
protected:
    // Without a platform nothing is built and r keeps its null pointers. The same options go to
    // both calls, so the sphere mesh has the radius the ring was laid out with. Build also fills
    // in meshes.track, which MakeMeshes leaves empty.
    void SetUp() override {
        OffscreenTest::SetUp();
        if (!platform) return;
        meshes = rendertest::MakeMeshes(options);
        scene = std::make_unique<engine::Scene>();
        r = rendertest::Build(*scene, meshes, options);
    }
    // The scene goes first, while the platform and the meshes its renderers point to still exist.
    void TearDown() override {
        scene.reset();
        OffscreenTest::TearDown();
    }
    // Screen points of the top of every ball well inside the screen.
    std::vector<glm::vec2> BallTops() const {
        std::vector<glm::vec2> points;
        for (engine::GameObject* ball : r.ring.balls) {
            // A point 0.6 of a radius above the centre lies inside the ball, so its projection
            // falls well within the drawn disc and not on the blended edge.
            glm::vec3 top = ball->transform().position() + r.ring.FloorNormal() * (options.ballRadius * 0.6f);
            glm::vec3 s = r.camera->WorldToScreenPoint(top);
            // Positive z means in front of the camera. The 10 pixel margin uses the width and
            // height of the last frame read back, so a frame must have been taken before this is
            // called.
            if (s.z > 0 && s.x > 10 && s.y > 10 && s.x < static_cast<float>(width - 10) && s.y < static_cast<float>(height - 10)) points.push_back(s);
        }
        return points;
    }
    // Counts pixels whose summed red, green and blue are below ratio times the sum in the other
    // picture. With 0.85, a sum of 300 against 400 counts (300 < 340), but 350 does not. Pixels
    // black in both never count. Both buffers must have the same size, as only the first one
    // bounds the loop.
    int CountDarker(const std::vector<std::uint8_t>& darker, const std::vector<std::uint8_t>& lighter,
                    float ratio) const {
        int count = 0;
        for (std::size_t i = 0; i + 3 < darker.size(); i += 4) {
            float a = float(darker[i] + darker[i + 1] + darker[i + 2]),
                  b = float(lighter[i] + lighter[i + 1] + lighter[i + 2]);
            if (a < b * ratio) ++count;
        }
        return count;
    }

    ringtrack::Options options;
    rendertest::Meshes meshes;  // outlives the scene
    std::unique_ptr<engine::Scene> scene;
    // Borrowed pointers into the scene; they dangle once the scene is reset.
    rendertest::RenderScene r;
};

TEST_F(RenderTest, ScreenshotShowsBackgroundBallsTrackAndGround) {
    platform->Render(*scene);
    TempDir dir;
    std::filesystem::path file = dir / "frame.png";
    ASSERT_TRUE(platform->Screenshot(file.string()));
    // Setting this variable to a path keeps a copy of the picture after the test, replacing a file
    // already there.
    if (const char* keep = std::getenv("GYRELL_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
    engine::ImageData image;
    ASSERT_TRUE(engine::ReadImageFile(file, image));
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    // The file's picture takes the place of a frame read back, so At and BallTops work on what was
    // really written to disk.
    width = image.width;
    height = image.height;
    pixels = image.rgba;

    EXPECT_TRUE(Near(At(4, 955), kBackground));
    EXPECT_TRUE(Near(At(535, 955), kBackground));
    std::vector<glm::vec2> tops = BallTops();
    // A minimum count, so the loop below can't pass by having nothing to check.
    ASSERT_GE(tops.size(), 10u);
    for (const glm::vec2& p : tops) EXPECT_TRUE(Reddish(At(p.x, p.y))) << p.x << "," << p.y;

    // The floor between balls is the track's grey; the ground outside the ring is green.
    int floorChecks = 0;
    // Samples the floor at 64 even steps around the ring, i = 16 being a quarter turn. Each point
    // is lifted 0.01 along the floor normal to sit just above the surface.
    for (int i = 0; i < 64; ++i) {
        float phi = 6.2831853f * static_cast<float>(i) / 64;
        glm::vec3 floor = r.ring.CentreAt(phi) + r.ring.FloorNormal() * 0.01f;
        glm::vec3 s = r.camera->WorldToScreenPoint(floor);
        bool clear = true;  // no ball within 30 pixels on screen
        // The cast to vec2 drops depth, so a ball anywhere along the line of sight rules the point
        // out, whether it is before or behind the floor.
        for (engine::GameObject* ball : r.ring.balls)
            if (glm::length(glm::vec2(r.camera->WorldToScreenPoint(ball->transform().position()) - s)) < 30)
                clear = false;
        if (!clear || s.x < 20 || s.x > 520 || s.y < 20 || s.y > 940) continue;
        glm::vec4 c = At(s.x, s.y);
        // Grey means red and blue nearly agree. The track colour itself has them 0.03 apart, and
        // the limit leaves some room beyond that.
        EXPECT_LT(std::abs(c.r - c.b), 0.08f) << s.x << "," << s.y;
        EXPECT_GT(Brightness(c), 0.35f);
        ++floorChecks;
    }
    EXPECT_GE(floorChecks, 3);
    // The point below the ring's centre, seen through its open middle. Green and red of the ground
    // colour are 0.4 apart, so lighting may dim it to about half before this fails.
    glm::vec3 ground = r.camera->WorldToScreenPoint({0, rendertest::kGroundY, 0});
    glm::vec4 g = At(ground.x, ground.y);
    EXPECT_GT(g.g, g.r + 0.2f);
}

TEST_F(RenderTest, ShadowsFollowTheQualitySettingFromTheNextFrame) {
    Frame(*scene);
    std::vector<std::uint8_t> shadowed = pixels;
    engine::QualitySettings::SetShadows(engine::ShadowQuality::Disable);
    Frame(*scene);
    std::vector<std::uint8_t> plain = pixels;
    // Track and balls darken the ground and track behind them from the light.
    EXPECT_GT(CountDarker(shadowed, plain, 0.85f), width * height / 100);
    // The reverse comparison: turning shadows off may not darken a single pixel by more than 2
    // percent.
    EXPECT_EQ(CountDarker(plain, shadowed, 0.98f), 0);

    // Switching back must give the first picture byte for byte, so no state of the unshadowed
    // frame may linger.
    engine::QualitySettings::SetShadows(engine::ShadowQuality::All);
    Frame(*scene);
    EXPECT_EQ(pixels, shadowed);
    // Quality still allows shadows here, so it is the light's own setting that removes them, with
    // the same result as the global switch.
    r.light->SetShadows(engine::LightShadows::None);
    Frame(*scene);
    EXPECT_EQ(pixels, plain);
}

TEST_F(RenderTest, BallsSharingMeshAndMaterialAreOneBatch) {
    Frame(*scene);
    engine::RenderStats few = platform->renderer().stats();
    EXPECT_EQ(few.cameras, 1);
    EXPECT_GT(few.shadowCasters, 0);
    // The second scene needs its own set: Build replaces meshes.track, which would free the track
    // mesh the first scene still draws. Declared outside the block, the set also outlives that
    // scene.
    rendertest::Meshes moreMeshes = rendertest::MakeMeshes(options);
    {
        engine::Scene many;
        ringtrack::Options hundred = options;
        hundred.balls = 100;
        rendertest::Build(many, moreMeshes, hundred);
        Frame(many);
        engine::RenderStats lots = platform->renderer().stats();
        EXPECT_EQ(lots.drawCalls, few.drawCalls);
        EXPECT_GT(lots.objects, few.objects + 30);  // more balls on screen, same calls
        // The static accessor must report the frame just drawn, the same one the renderer's own
        // stats describe.
        EXPECT_EQ(engine::Renderer::LastFrameStats().drawCalls, lots.drawCalls);
    }
    // Colour differences do not split a batch.
    r.ring.balls[0]->GetComponent<engine::MeshRenderer>()->material().SetColor({0, 0, 1, 1});
    Frame(*scene);
    EXPECT_EQ(platform->renderer().stats().drawCalls, few.drawCalls);
}

TEST_F(RenderTest, CullingMasksAndDepthOrderCompose) {
    // Every layer except the balls'. BallTops works from positions and not from pixels, so it
    // still returns the points where the balls would have been.
    r.camera->SetCullingMask(~(1u << options.ballLayer));
    Frame(*scene);
    std::vector<glm::vec2> tops = BallTops();
    ASSERT_FALSE(tops.empty());
    for (const glm::vec2& p : tops) EXPECT_FALSE(Reddish(At(p.x, p.y)));

    // A later camera that only clears depth draws the balls over the first one's picture.
    engine::GameObject& overlay = scene->CreateObject("Overlay");
    // Same position, rotation and field of view as the first camera, so each ball lands on the
    // same pixels as before.
    overlay.transform().SetPosition(r.camera->transform().position());
    overlay.transform().SetRotation(r.camera->transform().rotation());
    auto& second = overlay.AddComponent<engine::Camera>();
    second.SetFieldOfView(r.camera->fieldOfView());
    // Higher depth draws later. Clearing only depth keeps the first camera's colours, which is why
    // the corner checked below still shows its background.
    second.SetDepth(1);
    second.SetClearFlags(engine::CameraClearFlags::Depth);
    second.SetCullingMask(1u << options.ballLayer);
    Frame(*scene);
    for (const glm::vec2& p : tops) EXPECT_TRUE(Reddish(At(p.x, p.y)));
    EXPECT_TRUE(Near(At(4, 955), kBackground));

    // Swapping the depths puts the solid clear on top.
    second.SetDepth(-1);
    Frame(*scene);
    for (const glm::vec2& p : tops) EXPECT_FALSE(Reddish(At(p.x, p.y)));
}

TEST_F(RenderTest, DepthOnlyCameraShowsItsBackgroundPicture) {
    // All four texels have one colour, so neither scaling nor filtering can change the value
    // expected in the corner.
    engine::Texture2D picture(2, 2, engine::TextureFormat::RGBA32, "Backdrop");
    picture.Fill({1, 0, 1, 1});
    picture.Apply();
    r.camera->SetClearFlags(engine::CameraClearFlags::Depth);
    r.camera->SetBackgroundTexture(&picture);
    Frame(*scene);
    EXPECT_TRUE(Near(At(4, 955), {1, 0, 1, 1}));
    for (const glm::vec2& p : BallTops()) EXPECT_TRUE(Reddish(At(p.x, p.y)));
}

TEST_F(RenderTest, ProjectedBlobShadowDarkensOnlyReceivers) {
    // Real shadows off, so the later frames can differ from this one only through the projector.
    r.light->SetShadows(engine::LightShadows::None);
    Frame(*scene);
    std::vector<std::uint8_t> plain = pixels;

    // Casters drawn white from above into a coverage texture, projected straight down.
    engine::RenderTexture mask(512, 512, 0, engine::TextureFormat::R8, "ShadowRT");
    engine::GameObject& shadow = scene->CreateObject("ProjectorShadow");
    shadow.transform().SetPosition({0, 12, 0});
    shadow.transform().SetEulerAngles({90, 0, 0});
    auto& camera = shadow.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(12);
    camera.SetNearClipPlane(0.1f);
    camera.SetFarClipPlane(30);
    // Draws ahead of the main camera, so the mask is filled by the time the projector reads it in
    // the same frame.
    camera.SetDepth(-100);
    // Black stands for no coverage; with only the ball layer in the culling mask, neither track
    // nor ground leaves a mark.
    camera.SetBackgroundColor({0, 0, 0, 1});
    camera.SetCullingMask(1u << options.ballLayer);
    camera.SetTargetTexture(&mask);
    camera.SetReplacementShader(engine::Shader::Find("Gyrell/ShadowCaster"));
    // Projector and camera share one transform, size and pair of clip planes, so each spot of the
    // mask is thrown back along the line it was drawn from. Change one of these and the other must
    // follow, or the blobs slide away from their balls.
    auto& projector = shadow.AddComponent<engine::Projector>();
    projector.SetOrthographicSize(12);
    projector.SetNearClipPlane(0.1f);
    projector.SetFarClipPlane(30);
    projector.SetIgnoreLayers(1u << options.ballLayer);
    projector.material().SetTexture("_ShadowTex", &mask);
    projector.material().SetFloat("_Strength", 0.8f);
    Frame(*scene);
    std::vector<std::uint8_t> blobs = pixels;
    EXPECT_EQ(platform->renderer().stats().cameras, 2);

    int darkened = CountDarker(blobs, plain, 0.8f);
    EXPECT_GT(darkened, 200);
    // A twentieth of a 540 by 960 frame is 25920 pixels.
    EXPECT_LT(darkened, width * height / 20);  // blobs, not the whole ground
    // Balls are not receivers: their tops keep their colour exactly.
    for (const glm::vec2& p : BallTops()) {
        // Rows are stored from the top while screen y counts up from the bottom, hence the flip.
        // For the point (270, 480) the row is 479, the pixel 479 * 540 + 270 = 258930 and the byte
        // four times that. Only the red byte is compared.
        std::size_t i =
            (static_cast<std::size_t>(height - 1 - static_cast<int>(p.y)) * static_cast<std::size_t>(width) +
             static_cast<std::size_t>(p.x)) *
            4;
        EXPECT_EQ(blobs[i], plain[i]);
    }
    // The same silhouettes drawn by a command buffer instead of the camera's own pass.
    engine::Material caster(engine::ShaderKind::ShadowCaster);
    engine::CommandBuffer buffer("ShadowCasters");
    for (engine::GameObject* ball : r.ring.balls)
        buffer.DrawRenderer(ball->GetComponent<engine::MeshRenderer>(), &caster);
    // With no replacement shader and an empty culling mask the camera draws no objects itself, so
    // whatever reaches the mask comes from the buffer.
    camera.ResetReplacementShader();
    camera.SetCullingMask(0);
    camera.AddCommandBuffer(engine::CameraEvent::BeforeImageEffectsOpaque, &buffer);
    Frame(*scene);
    EXPECT_EQ(pixels, blobs);
    // The camera was given the address of a local buffer, which in turn refers to the local
    // material, so it lets go of them before both leave scope.
    camera.RemoveAllCommandBuffers();

    // Switched off, the shadow is gone from the next frame on.
    projector.SetEnabled(false);
    camera.SetEnabled(false);
    Frame(*scene);
    EXPECT_EQ(pixels, plain);
}

TEST_F(RenderTest, ParticlesAndTextDrawInFrontOfTheScene) {
    glm::vec3 eye = r.camera->transform().position(), forward = r.camera->transform().forward();
    Frame(*scene);
    // The centre of the 540 by 960 frame. Sparks and label are both placed on the camera's forward
    // axis, so they show up here.
    glm::vec4 before = At(270, 480);

    engine::GameObject& fx = scene->CreateObject("Sparks");
    fx.transform().SetPosition(eye + forward * 6.0f);
    auto& sparks = fx.AddComponent<engine::ParticleSystem>();
    // A new system is already playing; stopping and clearing it leaves only the five particles
    // emitted below.
    sparks.Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
    // Without speed or shape, all five stay at the emitter and overlap on the centre pixel.
    sparks.main.startSpeed = 0;
    sparks.main.startSize = 1.5f;
    sparks.shape.enabled = false;
    sparks.Emit(5);
    Frame(*scene);
    EXPECT_GT(Brightness(At(270, 480)), Brightness(before) + 0.1f);
    EXPECT_EQ(platform->renderer().stats().particles, 5);
    // Removes the sparks so they can't tint the text.
    sparks.Clear();

    engine::GameObject& label = scene->CreateObject("Label");
    label.transform().SetPosition(eye + forward * 4.0f);
    // Takes the camera's rotation, so the text faces the viewer.
    label.transform().SetRotation(r.camera->transform().rotation());
    auto& text = label.AddComponent<engine::TextMesh>();
    text.SetText("HH");
    text.SetAnchor(engine::TextAnchor::MiddleCenter);
    text.SetCharacterSize(0.8f);
    text.SetColor({1, 0, 1, 1});
    Frame(*scene);
    int magenta = 0;
    for (int y = 380; y < 580; ++y)
        for (int x = 120; x < 420; ++x) {
            glm::vec4 c = At(static_cast<float>(x), static_cast<float>(y));
            // Strict limits leave out the blended edges of the letters, so this counts solid
            // strokes only, within 300 by 200 pixels around the centre.
            if (c.r > 0.9f && c.b > 0.9f && c.g < 0.1f) ++magenta;
        }
    EXPECT_GT(magenta, 500);
}

// Texts of one batch group below the batch's parent are one draw call, each in its own colour
// at its own place as it moves; a text that goes inactive, or lives outside the parent, is not
// drawn, and neither is its own renderer.
TEST_F(RenderTest, BatchedTextsAreOneCallEachInItsColourAndPlace) {
    const engine::Transform& eye = r.camera->transform();
    Frame(*scene);
    // The baseline: the checks below look at draw calls added by text, whatever the scene itself
    // costs.
    const int callsBefore = platform->renderer().stats().drawCalls;

    engine::GameObject& holder = scene->CreateObject("Holder");
    holder.transform().SetLocalScale(glm::vec3(2));  // the batch works in its own space
    engine::GameObject& batchObject = scene->CreateObject("Batch");
    batchObject.transform().SetParent(&holder.transform(), false);
    auto& batch = batchObject.AddComponent<engine::TextMeshBatch>(3);
    struct Label {
        glm::vec4 colour;
        float across;  // world units right of the view's centre line
        engine::GameObject* object;
    };
    Label labels[] = {{{1, 0, 1, 1}, -1.2f, nullptr}, {{0, 1, 1, 1}, 0, nullptr}, {{1, 1, 0, 1}, 1.2f, nullptr}};
    // Sets a world position in the plane 5 units ahead of the camera. It has to run after
    // SetParent, which keeps the local pose and would otherwise move the text with the holder's
    // scale.
    auto place = [&](engine::GameObject& go, float across, float up) {
        go.transform().SetPosition(eye.position() + eye.forward() * 5.0f + eye.right() * across + eye.up() * up);
        go.transform().SetRotation(eye.rotation());
    };
    auto makeText = [&](engine::GameObject& go, const glm::vec4& colour) {
        auto& text = go.AddComponent<engine::TextMesh>();
        text.SetText("HH");
        text.SetAnchor(engine::TextAnchor::MiddleCenter);
        text.SetCharacterSize(0.4f);
        text.SetColor(colour);
        text.SetBatchGroup(3);
    };
    for (Label& l : labels) {
        l.object = &scene->CreateObject("Label");
        l.object->transform().SetParent(&holder.transform(), false);
        place(*l.object, l.across, 0);
        makeText(*l.object, l.colour);
    }
    // In the batch's group but at the scene root, so the batch below the holder must not pick it
    // up.
    engine::GameObject& outside = scene->CreateObject("Outside");
    place(outside, 0, 1.0f);
    makeText(outside, {0, 1, 0, 1});

    // Pixels of `colour` within 50 pixels of where a text at (across, up) shows.
    auto pixelsOf = [&](const glm::vec4& colour, float across, float up) {
        glm::vec3 at = r.camera->WorldToScreenPoint(eye.position() + eye.forward() * 5.0f + eye.right() * across +
                                                    eye.up() * up);
        int count = 0;
        for (int y = static_cast<int>(at.y) - 50; y < static_cast<int>(at.y) + 50; ++y)
            for (int x = static_cast<int>(at.x) - 50; x < static_cast<int>(at.x) + 50; ++x)
                if (Near(At(static_cast<float>(x), static_cast<float>(y)), colour, 0.1f)) ++count;
        return count;
    };
    Frame(*scene);
    EXPECT_EQ(platform->renderer().stats().drawCalls, callsBefore + 1);
    EXPECT_EQ(batch.textCount(), 3);
    for (const Label& l : labels) EXPECT_GT(pixelsOf(l.colour, l.across, 0), 100) << l.across;
    EXPECT_EQ(pixelsOf({0, 1, 0, 1}, 0, 1.0f), 0);  // outside the holder: drawn by nobody

    // One text is hidden and another moved a unit down. The old places must be empty and the new
    // one filled, so the batch can't go on drawing what it gathered in the last frame.
    labels[0].object->SetActive(false);
    place(*labels[2].object, 1.2f, -1.0f);
    Frame(*scene);
    EXPECT_EQ(batch.textCount(), 2);
    EXPECT_EQ(pixelsOf(labels[0].colour, labels[0].across, 0), 0);
    EXPECT_GT(pixelsOf(labels[1].colour, labels[1].across, 0), 100);
    EXPECT_EQ(pixelsOf(labels[2].colour, 1.2f, 0), 0);
    EXPECT_GT(pixelsOf(labels[2].colour, 1.2f, -1.0f), 100);

    // A root batch draws its group's texts wherever they are in the scene.
    outside.GetComponent<engine::TextMesh>()->SetBatchGroup(4);
    scene->CreateObject("RootBatch").AddComponent<engine::TextMeshBatch>(4);
    Frame(*scene);
    EXPECT_EQ(platform->renderer().stats().drawCalls, callsBefore + 2);
    EXPECT_GT(pixelsOf({0, 1, 0, 1}, 0, 1.0f), 100);
}

TEST_F(RenderTest, ScreenPassesDrawOnTopAndClip) {
    struct Overlay : engine::ScreenPass {
        void DrawScreen(engine::ScreenBatch& batch) override {
            batch.AddRect({10, 10, 100, 100}, {1, 1, 1, 1});
            // The blue square spans 180 to 280 but the clip only 200 to 250. So (220, 220) shows
            // it, while (190, 190) and (260, 260) lie in the square and are cut off on either
            // side.
            batch.PushClip({200, 200, 50, 50});
            batch.AddRect({180, 180, 100, 100}, {0, 0, 1, 1});
            batch.PopClip();
        }
    } overlay;
    engine::ScreenPass::Add(&overlay);
    Frame(*scene);
    // The pass is registered by address and lives on this stack frame, so it has to be removed
    // before the test returns.
    engine::ScreenPass::Remove(&overlay);
    EXPECT_TRUE(Near(At(50, 50), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(At(220, 220), {0, 0, 1, 1}));
    EXPECT_FALSE(Near(At(190, 190), {0, 0, 1, 1}));
    EXPECT_FALSE(Near(At(260, 260), {0, 0, 1, 1}));
}

TEST_F(RenderTest, ScaledRenderBuffersStillFillTheScreen) {
    r.camera->SetAllowDynamicResolution(true);
    // Half of each side means a quarter of the pixels, for cameras that allow it. The picture read
    // back must still be 540 by 960 with everything in its usual place.
    engine::ScalableBufferManager::ResizeBuffers(0.5f, 0.5f);
    Frame(*scene);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    EXPECT_TRUE(Near(At(4, 955), kBackground));
    EXPECT_TRUE(Near(At(535, 955), kBackground));
    for (const glm::vec2& p : BallTops()) EXPECT_TRUE(Reddish(At(p.x, p.y)));
}

TEST_F(RenderTest, RenderersHearWhenTheyBecomeVisibleOrInvisible) {
    // Counts the calls, so a message repeated each frame shows up as well as a missing one.
    struct Probe : engine::Component {
        void OnBecameVisible() override { ++visible; }
        void OnBecameInvisible() override { ++invisible; }
        int visible = 0, invisible = 0;
    };
    // A ball the camera sees.
    engine::GameObject* seen = nullptr;
    // Takes the first ball at least 50 pixels inside the frame, clear of the edges where
    // visibility could be in doubt.
    for (engine::GameObject* b : r.ring.balls) {
        glm::vec3 p = r.camera->WorldToScreenPoint(b->transform().position());
        if (!seen && p.z > 0 && p.x > 50 && p.x < 490 && p.y > 50 && p.y < 910) seen = b;
    }
    ASSERT_NE(seen, nullptr);
    engine::GameObject& ball = *seen;
    Probe& probe = ball.AddComponent<Probe>();
    auto* renderer = ball.GetComponent<engine::MeshRenderer>();
    EXPECT_FALSE(renderer->isVisible());
    Frame(*scene);
    EXPECT_TRUE(renderer->isVisible());
    // A second frame without change: the count must stay at 1, as only a change of state is
    // reported.
    Frame(*scene);
    EXPECT_EQ(probe.visible, 1);
    // Behind the camera.
    ball.transform().SetPosition(r.camera->transform().position() - r.camera->transform().forward() * 5.0f);
    Frame(*scene);
    EXPECT_EQ(probe.invisible, 1);
    // The origin is the point the camera looks at, so the ball comes back into view and is
    // reported a second time.
    ball.transform().SetPosition({0, 0, 0});
    Frame(*scene);
    EXPECT_EQ(probe.visible, 2);
    // Switching the renderer off counts as becoming invisible too, although the ball is still in
    // view.
    renderer->SetEnabled(false);
    Frame(*scene);
    EXPECT_EQ(probe.invisible, 2);
    EXPECT_FALSE(renderer->isVisible());
}

TEST_F(RenderTest, MissingTextureDrawsThePlainColour) {
    // The missing texture is reported on purpose here, so the message is captured and kept out of
    // the test output.
    engine::Log::SetStderrEnabled(false);
    engine::LogCapture capture;
    auto* track = r.ring.track->GetComponent<engine::MeshRenderer>();
    track->SetMaterial(engine::Material(engine::ShaderKind::Textured, {0.1f, 0.2f, 0.9f, 1},
                                        engine::Texture2D::Load("Textures/NoSuchTrack")));
    Frame(*scene);
    // Drawn twice to show that the miss is logged once and not again for each frame.
    Frame(*scene);
    EXPECT_EQ(capture.Count("texture not found: Textures/NoSuchTrack"), 1u);
    glm::vec3 floor = r.camera->WorldToScreenPoint(r.ring.CentreAt(-1.5707963f) + r.ring.FloorNormal() * 0.01f);
    glm::vec4 c = At(floor.x, floor.y);
    // The material's blue exceeds its red by 0.8, so 0.3 still holds in dimmer light. A grey track
    // would fail.
    EXPECT_GT(c.b, c.r + 0.3f);
}

// Uses the base fixture, so no ring scene is built, and an empty scene must still clear the
// screen.
TEST_F(OffscreenTest, SceneWithoutCamerasShowsTheDefaultBackground) {
    engine::Scene empty;
    Frame(empty);
    EXPECT_TRUE(Near(At(270, 480), engine::Camera::kDefaultBackgroundColor));
    EXPECT_EQ(platform->renderer().stats().cameras, 0);
}

TEST_F(RenderTest, FrameTimingsAreRecorded) {
    for (int i = 0; i < 8; ++i) {
        platform->Render(*scene);
        platform->Present();
    }
    engine::FrameTimingManager::CaptureFrameTimings();
    engine::FrameTiming timings[3];
    // Asks for two timings but may get fewer; only the first is read, once n shows that it was
    // filled in.
    std::uint32_t n = engine::FrameTimingManager::GetLatestTimings(2, timings);
    ASSERT_GE(n, 1u);
    // A GPU time of zero is accepted, while the CPU time must be above it.
    EXPECT_GE(timings[0].gpuFrameTime, 0);
    EXPECT_GT(timings[0].cpuFrameTime, 0);
}

// Inherits the whole scene setup and changes only the answer to UseGles.
class GlesRenderTest : public RenderTest {
protected:
    bool UseGles() const override { return true; }
};

TEST_F(GlesRenderTest, SameShadersDrawUnderOpenGlEs) {
    Frame(*scene);
    EXPECT_TRUE(Near(At(4, 955), kBackground));
    std::vector<glm::vec2> tops = BallTops();
    ASSERT_FALSE(tops.empty());
    for (const glm::vec2& p : tops) EXPECT_TRUE(Reddish(At(p.x, p.y)));
}

} // namespace
