// Camera conversions work without a window: game logic picks and places with them in headless
// runs, where Screen keeps its size.

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Camera;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraMathTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::Reset();
        engine::Screen::SetSize(1080, 1920);
        object = &scene.CreateObject("Camera");
        camera = &object->AddComponent<Camera>();
    }
    void TearDown() override { engine::Screen::Reset(); }

    engine::Scene scene;
    engine::GameObject* object = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CameraMathTest, ScreenAxesFollowTheCameraRightAndUp) {
    // At the origin looking along +z: the centre of the screen is straight ahead, world +x is to
    // the right and +y is up (not mirrored), and z is the distance in front.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {540, 960, 10});
    glm::vec3 right = camera->WorldToScreenPoint({1, 0, 10});
    glm::vec3 up = camera->WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, 540);
    EXPECT_NEAR(right.y, 960, 1e-3);
    EXPECT_GT(up.y, 960);
    EXPECT_NEAR(up.x, 540, 1e-3);
    // 60° vertical field of view: the top edge at distance d is d·tan(30°) above the axis.
    ExpectNear(camera->ScreenToWorldPoint({540, 1920, 10}), {0, 10 * std::tan(glm::radians(30.0f)), 10});
    EXPECT_NEAR(camera->aspect(), 1080.0f / 1920.0f, 1e-6);
}

TEST_F(CameraMathTest, ScreenAndWorldPointsRoundTrip) {
    struct Case {
        bool orthographic;
        glm::vec3 position;
        glm::vec3 euler;
        glm::vec4 rect;
    };
    const Case cases[] = {
        {false, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
        {false, {3, 12, -20}, {35, 20, 0}, {0, 0, 1, 1}},
        {true, {-4, 30, 2}, {90, 0, 0}, {0, 0, 1, 1}},
        {true, {1, 2, 3}, {10, 200, 5}, {0.25f, 0.5f, 0.5f, 0.5f}},
        {false, {0, 5, 0}, {0, 90, 0}, {0.1f, 0.1f, 0.8f, 0.3f}},
    };
    const glm::vec3 screenPoints[] = {{0, 0, 1}, {1080, 1920, 7.5f}, {200, 1500, 30}, {540, 960, 0.5f}};
    for (const Case& c : cases) {
        camera->SetOrthographic(c.orthographic);
        camera->SetOrthographicSize(8);
        camera->SetRect(c.rect);
        object->transform().SetPosition(c.position);
        object->transform().SetEulerAngles(c.euler);
        for (const glm::vec3& s : screenPoints) {
            glm::vec3 world = camera->ScreenToWorldPoint(s);
            ExpectNear(camera->WorldToScreenPoint(world), s, 2e-2f);
            // z is the distance along the camera's forward.
            EXPECT_NEAR(glm::dot(world - c.position, object->transform().forward()), s.z, 1e-3);
        }
    }
}

TEST_F(CameraMathTest, RaysStartOnTheNearPlaneAndPassThroughThePoint) {
    object->transform().SetPosition({0, 10, -10});
    object->transform().LookAt({0, 0, 0});
    engine::Ray centre = camera->ScreenPointToRay({540, 960, 0});
    ExpectNear(centre.direction, object->transform().forward());
    ExpectNear(centre.origin, object->transform().position() + object->transform().forward() * camera->nearClipPlane());

    glm::vec3 target = camera->ScreenToWorldPoint({100, 300, 25});
    engine::Ray ray = camera->ScreenPointToRay({100, 300, 0});
    glm::vec3 toTarget = target - ray.origin;
    ExpectNear(glm::normalize(toTarget), ray.direction);

    // Orthographic rays are parallel to the view.
    camera->SetOrthographic(true);
    ExpectNear(camera->ScreenPointToRay({100, 300, 0}).direction, object->transform().forward());
}

TEST_F(CameraMathTest, OrthographicSizeIsHalfTheViewHeight) {
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(8);
    ExpectNear(camera->ScreenToWorldPoint({540, 1920, 5}), {0, 8, 5});
    ExpectNear(camera->ScreenToWorldPoint({1080, 960, 5}), {8 * 1080.0f / 1920.0f, 0, 5});
    // A taller screen sees more above and below at the same size.
    engine::Screen::SetSize(1080, 2400);
    ExpectNear(camera->ScreenToWorldPoint({1080, 1200, 5}), {8 * 1080.0f / 2400.0f, 0, 5});
}

TEST_F(CameraMathTest, TargetTextureAndRectSetThePixelArea) {
    camera->SetRect({0.5f, 0, 0.5f, 0.25f});
    EXPECT_EQ(camera->pixelWidth(), 540);
    EXPECT_EQ(camera->pixelHeight(), 480);
    ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {810, 240, 10});
    engine::RenderTexture texture(256, 128, 0);
    camera->SetTargetTexture(&texture);
    camera->SetRect({0, 0, 1, 1});
    EXPECT_EQ(camera->pixelWidth(), 256);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    camera->SetTargetTexture(nullptr);
}

TEST_F(CameraMathTest, MainIsTheActiveCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    object->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), camera);
    engine::GameObject& other = scene.CreateObject("Other");
    Camera& second = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    object->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{&second});
}

} // namespace
