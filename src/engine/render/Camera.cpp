/*
 * Keeps cameras findable through a shared list and converts points between world, viewport and
 * screen space. Awake adds a camera to the list and the destructor takes it out; lookups then
 * filter the list down to live cameras of the current scene. The conversions build on each other:
 * targetSize gives pixelRect, pixelRect gives aspect, and aspect feeds both the projection matrix
 * and its hand-written inverse in ViewportToWorldPoint. Nothing is cached, so each call sees the
 * camera's present settings and transform.
 */
#include "engine/render/Camera.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

// With no current scene `scene` is null, which equals no object's scene address, so no camera
// passes.
bool LiveIn(const Camera& camera, const Scene* scene) {
    return !camera.IsDestroying() && camera.isActiveAndEnabled() && &camera.gameObject().scene() == scene;
}

} // namespace

Camera::Camera() = default;

void Camera::Awake() { RenderList<Camera>::Add(this); }

// The list holds plain pointers, so a camera has to leave it before its memory goes.
Camera::~Camera() { RenderList<Camera>::Remove(this); }

Camera* Camera::main() {
    const Scene* scene = Scene::Current();
    for (Camera* c : RenderList<Camera>::All())
        if (LiveIn(*c, scene) && c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    const Scene* scene = Scene::Current();
    for (Camera* c : RenderList<Camera>::All())
        if (LiveIn(*c, scene)) cameras.push_back(c);
    return cameras;
}

void Camera::SetReplacementShader(const Shader* shader, std::string_view) { mReplacementShader = shader; }

void Camera::AddCommandBuffer(CameraEvent event, CommandBuffer* buffer) {
    if (buffer) mCommandBuffers.emplace_back(event, buffer);
}

// Removes every entry with this pair, so a buffer added twice at one event goes in one call.
void Camera::RemoveCommandBuffer(CameraEvent event, CommandBuffer* buffer) {
    std::erase_if(mCommandBuffers, [&](const auto& entry) { return entry.first == event && entry.second == buffer; });
}

void Camera::RemoveCommandBuffers(CameraEvent event) {
    std::erase_if(mCommandBuffers, [&](const auto& entry) { return entry.first == event; });
}

// The screen size is raised to at least 1 x 1, so that later divisions by it have a non-zero
// divisor.
glm::ivec2 Camera::targetSize() const {
    if (mTargetTexture) return {mTargetTexture->width(), mTargetTexture->height()};
    return {std::max(Screen::width(), 1), std::max(Screen::height(), 1)};
}

// The origin is clamped first, then the size is cut to what is left of the target. A rect of (0.5,
// 0, 1, 1) on an 800 x 600 target gives (400, 0, 400, 600). Width and height stay at least one
// pixel because aspect() and ScreenToViewportPoint() divide by them.
glm::vec4 Camera::pixelRect() const {
    glm::vec2 size(targetSize());
    glm::vec4 r = glm::clamp(mRect, glm::vec4(0), glm::vec4(1));
    float w = std::max(std::min(r.z, 1.0f - r.x) * size.x, 1.0f);
    float h = std::max(std::min(r.w, 1.0f - r.y) * size.y, 1.0f);
    return {r.x * size.x, r.y * size.y, w, h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().z)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().w)); }

float Camera::aspect() const {
    glm::vec4 r = pixelRect();
    return r.z / r.w;
}

glm::mat4 Camera::projectionMatrix() const {
    // Near stays above zero and far stays beyond near, since a perspective matrix divides by both
    // near-dependent terms and their difference.
    float nearPlane = std::max(mNear, 1e-4f);
    float farPlane = std::max(mFar, nearPlane + 1e-3f);
    if (mOrthographic) {
        float halfHeight = mOrthographicSize, halfWidth = mOrthographicSize * aspect();
        return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
    }
    float fov = std::clamp(mFieldOfView, 1e-3f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect(), nearPlane, farPlane);
}

glm::mat4 Camera::cameraToWorldMatrix() const {
    // Rigid pose only: a scaled parent must not squash the view. The z flip turns the camera's
    // +z forward into the GL camera space's -z.
    glm::mat4 pose = glm::translate(glm::mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
    // The flip is applied to a point before the pose: camera-space (0, 0, -5) becomes local (0, 0,
    // 5), five units ahead.
    return glm::scale(pose, glm::vec3(1, 1, -1));
}

glm::mat4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1);
    glm::vec4 clip = projectionMatrix() * view;
    // In perspective, w is the distance ahead of the camera, so a point in the camera's own plane
    // would divide by zero.
    float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    glm::vec2 ndc = glm::vec2(clip) / w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    float distance = viewport.z;
    glm::vec3 view;
    if (mOrthographic) {
        view = {ndc.x * mOrthographicSize * aspect(), ndc.y * mOrthographicSize, -distance};
    } else {
        // Must clamp the angle exactly as projectionMatrix() does, or the round trip drifts. At 60
        // degrees half the height is 0.577 per unit of distance, so the top edge at distance 10
        // lies 5.77 units up. The orthographic branch does not grow with distance.
        float halfHeight = std::tan(glm::radians(std::clamp(mFieldOfView, 1e-3f, 179.0f)) * 0.5f);
        view = {ndc.x * halfHeight * aspect() * distance, ndc.y * halfHeight * distance, -distance};
    }
    return glm::vec3(cameraToWorldMatrix() * glm::vec4(view, 1));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    glm::vec4 r = pixelRect();
    return {(screen.x - r.x) / r.z, (screen.y - r.y) / r.w, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    glm::vec4 r = pixelRect();
    return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    glm::vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, mNear});
    glm::vec3 direction;
    // Orthographic rays are parallel; perspective rays fan out from the camera's position.
    if (mOrthographic) direction = transform().forward();
    else direction = nearPoint - transform().position();
    float length = glm::length(direction);
    // A near distance of zero puts the perspective near point on the camera itself, leaving no
    // direction to normalise, so forward is used.
    return {nearPoint, length > 1e-12f ? direction / length : transform().forward()};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

} // namespace engine
