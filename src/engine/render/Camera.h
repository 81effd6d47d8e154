#pragma once

#include "engine/core/Component.h"
#include "engine/render/Ray.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class CommandBuffer;
class RenderTexture;
class Shader;
class Texture;

// What a camera does to its target before drawing.
enum class CameraClearFlags {
    SolidColor,  // colour and depth cleared, colour to backgroundColor()
    Depth,       // only depth cleared: earlier cameras stay, or the background picture shows
    Nothing,     // nothing cleared
};

// Points in a camera's drawing where command buffers run.
enum class CameraEvent { AfterForwardOpaque, BeforeImageEffectsOpaque, AfterEverything };

// A view into the scene. The camera looks along its transform's forward (+z) with +y up;
// screen points are pixels from the bottom-left corner of its target (the screen, or its
// target texture) and a screen point's z is the distance in world units in front of the camera.
// The conversions use Screen::width()/height(), so they also work in headless runs.
class Camera : public Component {
public:
    // The warm sand the game's scenes start from.
    static constexpr glm::vec4 kDefaultBackgroundColor{1.0f, 0.8f, 0.4f, 1.0f};

    Camera();
    ~Camera() override;
    // Joins the renderer's camera list (objects not yet activated are not listed).
    void Awake() final;

    // The first active, enabled camera tagged "MainCamera" in the current scene, else null.
    static Camera* main();
    // Active, enabled cameras of the current scene, in creation order.
    static std::vector<Camera*> allCameras();

    bool orthographic() const { return mOrthographic; }
    void SetOrthographic(bool orthographic) { mOrthographic = orthographic; }
    // Half the view's height in world units (orthographic).
    float orthographicSize() const { return mOrthographicSize; }
    void SetOrthographicSize(float size) { mOrthographicSize = size; }
    // Vertical field of view in degrees (perspective).
    float fieldOfView() const { return mFieldOfView; }
    void SetFieldOfView(float degrees) { mFieldOfView = degrees; }
    float nearClipPlane() const { return mNear; }
    void SetNearClipPlane(float distance) { mNear = distance; }
    float farClipPlane() const { return mFar; }
    void SetFarClipPlane(float distance) { mFar = distance; }

    // Cameras draw in increasing depth; later ones draw over earlier ones.
    float depth() const { return mDepth; }
    void SetDepth(float depth) { mDepth = depth; }
    // Bit n set: objects on layer n are drawn.
    std::uint32_t cullingMask() const { return mCullingMask; }
    void SetCullingMask(std::uint32_t mask) { mCullingMask = mask; }
    CameraClearFlags clearFlags() const { return mClearFlags; }
    void SetClearFlags(CameraClearFlags flags) { mClearFlags = flags; }
    const glm::vec4& backgroundColor() const { return mBackgroundColor; }
    void SetBackgroundColor(const glm::vec4& color) { mBackgroundColor = color; }
    // Picture stretched to cover the view before anything is drawn, with clear flags Depth.
    // Borrowed; null for none.
    const Texture* backgroundTexture() const { return mBackgroundTexture; }
    void SetBackgroundTexture(const Texture* texture) { mBackgroundTexture = texture; }

    // Part of the target used, in fractions of it: x, y (from the bottom left), width, height.
    const glm::vec4& rect() const { return mRect; }
    void SetRect(const glm::vec4& rect) { mRect = rect; }
    // Draws into a texture instead of the screen. Borrowed; null for the screen.
    RenderTexture* targetTexture() const { return mTargetTexture; }
    void SetTargetTexture(RenderTexture* texture) { mTargetTexture = texture; }
    // An interface camera draws only the 3D objects of the canvases it is given to, over each
    // canvas (Canvas::SetModelCamera), never with the scene cameras.
    bool isInterfaceCamera() const { return mInterfaceCamera; }
    void SetInterfaceCamera(bool on) { mInterfaceCamera = on; }
    // Whether the render-buffer scale (ScalableBufferManager) applies to this camera.
    bool allowDynamicResolution() const { return mAllowDynamicResolution; }
    void SetAllowDynamicResolution(bool allow) { mAllowDynamicResolution = allow; }

    // Draws the objects whose material's "RenderType" matches the shader's (see Shader) with
    // that shader instead of their own; tag names the tag matched ("RenderType" only).
    void SetReplacementShader(const Shader* shader, std::string_view tag = "RenderType");
    void ResetReplacementShader() { mReplacementShader = nullptr; }
    const Shader* replacementShader() const { return mReplacementShader; }

    // Extra draws at a point of the camera's frame. Borrowed: remove a buffer before it dies.
    void AddCommandBuffer(CameraEvent event, CommandBuffer* buffer);
    void RemoveCommandBuffer(CameraEvent event, CommandBuffer* buffer);
    void RemoveCommandBuffers(CameraEvent event);
    void RemoveAllCommandBuffers() { mCommandBuffers.clear(); }
    const std::vector<std::pair<CameraEvent, CommandBuffer*>>& commandBuffers() const { return mCommandBuffers; }

    // Size of the target in pixels (the screen or the target texture).
    glm::ivec2 targetSize() const;
    // The drawn part of the target, in pixels: x, y, width, height.
    glm::vec4 pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::mat4 projectionMatrix() const;
    // World to camera space, camera space looking down -z (the GL convention).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 cameraToWorldMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // A ray from the near plane through the screen point.
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    // Viewport points are fractions of the camera's rect (0..1), z as for screen points.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const;

private:
    bool mOrthographic = false;
    float mOrthographicSize = 5;
    float mFieldOfView = 60;
    float mNear = 0.3f;
    float mFar = 1000;
    float mDepth = 0;
    bool mInterfaceCamera = false;
    std::uint32_t mCullingMask = 0xffffffffu;
    CameraClearFlags mClearFlags = CameraClearFlags::SolidColor;
    glm::vec4 mBackgroundColor = kDefaultBackgroundColor;
    const Texture* mBackgroundTexture = nullptr;
    glm::vec4 mRect{0, 0, 1, 1};
    RenderTexture* mTargetTexture = nullptr;
    bool mAllowDynamicResolution = false;
    const Shader* mReplacementShader = nullptr;
    std::vector<std::pair<CameraEvent, CommandBuffer*>> mCommandBuffers;
};

} // namespace engine
