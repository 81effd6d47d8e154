#pragma once

// The ring track test scene with what the renderer needs: meshes and materials on the track and
// balls, a ground that catches their shadows, a camera and a directional light. Shared by the
// render tests and the render benchmark.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/geometry/MeshBuilders.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "../../support/RingTrackScene.h"

#include <memory>

namespace rendertest {

inline constexpr glm::vec4 kBackground{0.2f, 0.3f, 0.5f, 1.0f};
inline constexpr glm::vec4 kBallColor{0.9f, 0.15f, 0.1f, 1.0f};
inline constexpr glm::vec4 kTrackColor{0.75f, 0.75f, 0.78f, 1.0f};
inline constexpr glm::vec4 kGroundColor{0.3f, 0.7f, 0.3f, 1.0f};
inline constexpr float kGroundY = -1.5f;

// Meshes outlive the scene that borrows them: declare a RenderScene before the Scene.
struct Meshes {
    std::unique_ptr<engine::Mesh> track;
    std::unique_ptr<engine::Mesh> ball;
    std::unique_ptr<engine::Mesh> ground;
};

struct RenderScene {
    ringtrack::RingTrack ring;
    engine::Camera* camera = nullptr;
    engine::Light* light = nullptr;
    engine::GameObject* ground = nullptr;
};

inline Meshes MakeMeshes(const ringtrack::Options& options) {
    Meshes m;
    m.ball = std::make_unique<engine::Mesh>(engine::BuildSphere(options.ballRadius, 20, 12), "Ball");
    m.ground = std::make_unique<engine::Mesh>(engine::BuildBox({40, 0.2f, 40}), "Ground");
    return m;
}

// Camera above the near side of the ring looking at its centre; light from above and behind.
inline RenderScene Build(engine::Scene& scene, Meshes& meshes, const ringtrack::Options& options = {}) {
    RenderScene r;
    r.ring = ringtrack::Build(scene, options);
    meshes.track = std::make_unique<engine::Mesh>(r.ring.renderMesh, "Track");
    r.ring.track->AddComponent<engine::MeshRenderer>(meshes.track.get(),
                                                     engine::Material(engine::ShaderKind::LitColor, kTrackColor));
    for (engine::GameObject* ball : r.ring.balls)
        ball->AddComponent<engine::MeshRenderer>(meshes.ball.get(),
                                                 engine::Material(engine::ShaderKind::LitColor, kBallColor));

    r.ground = &scene.CreateObject("Ground");
    r.ground->transform().SetPosition({0, kGroundY - 0.1f, 0});
    r.ground->AddComponent<engine::MeshRenderer>(meshes.ground.get(),
                                                 engine::Material(engine::ShaderKind::LitColor, kGroundColor));

    engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 15, -17});
    cameraObject.transform().LookAt({0, 0, 0});
    r.camera = &cameraObject.AddComponent<engine::Camera>();
    r.camera->SetFieldOfView(50);
    r.camera->SetBackgroundColor(kBackground);

    engine::GameObject& lightObject = scene.CreateObject("Sun");
    lightObject.transform().SetEulerAngles({55, 20, 0});
    r.light = &lightObject.AddComponent<engine::Light>();
    r.light->SetShadows(engine::LightShadows::Soft);
    r.light->SetShadowStrength(0.7f);
    return r;
}

} // namespace rendertest
