#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <cstdint>

#include <glm/mat4x4.hpp>

namespace engine {

// Casts its material's texture onto the surfaces inside its box, along its transform's forward
// (+z), like a slide projector: an orthographic box of half-height orthographicSize (and half-
// width orthographicSize × aspectRatio) from nearClipPlane to farClipPlane. Surfaces on the
// layers of ignoreLayers receive nothing. The material is normally ProjectorShadow with the
// mask in "_ShadowTex" (coverage) and "_Strength" (0..1, default 1) how dark full coverage is.
class Projector : public Component {
public:
    Projector();
    ~Projector() override;
    // Joins the renderer's projector list (objects not yet activated are not listed).
    void Awake() final;

    bool orthographic() const { return true; }
    void SetOrthographic(bool) {}
    float orthographicSize() const { return mOrthographicSize; }
    void SetOrthographicSize(float size) { mOrthographicSize = size; }
    float aspectRatio() const { return mAspectRatio; }
    void SetAspectRatio(float aspect) { mAspectRatio = aspect; }
    float nearClipPlane() const { return mNear; }
    void SetNearClipPlane(float distance) { mNear = distance; }
    float farClipPlane() const { return mFar; }
    void SetFarClipPlane(float distance) { mFar = distance; }
    std::uint32_t ignoreLayers() const { return mIgnoreLayers; }
    void SetIgnoreLayers(std::uint32_t mask) { mIgnoreLayers = mask; }
    Material& material() { return mMaterial; }
    const Material& material() const { return mMaterial; }
    void SetMaterial(const Material& material) { mMaterial = material; }

    // World point → projector texture coordinates in x, y and depth in z, each 0..1 inside.
    glm::mat4 WorldToProjectorMatrix() const;

private:
    float mOrthographicSize = 10;
    float mAspectRatio = 1;
    float mNear = 0.1f;
    float mFar = 100;
    std::uint32_t mIgnoreLayers = 0;
    Material mMaterial{ShaderKind::ProjectorShadow};
};

} // namespace engine
