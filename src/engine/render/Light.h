#pragma once

#include "engine/core/Component.h"

#include <cstdint>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

enum class LightShadows { None, Hard, Soft };

// A directional light: parallel rays along its transform's forward (+z), lighting the lit
// materials of the layers in its culling mask. With shadows it renders a shadow map each frame
// while QualitySettings allows shadows. The renderer uses the first active light.
class Light : public Component {
public:
    Light();
    ~Light() override;
    // Joins the renderer's light list (objects not yet activated are not listed).
    void Awake() final;

    const glm::vec4& color() const { return mColor; }
    void SetColor(const glm::vec4& color) { mColor = color; }
    float intensity() const { return mIntensity; }
    void SetIntensity(float intensity) { mIntensity = intensity; }
    LightShadows shadows() const { return mShadows; }
    void SetShadows(LightShadows shadows) { mShadows = shadows; }
    // 0 (no darkening) to 1 (only ambient light in shadow).
    float shadowStrength() const { return mShadowStrength; }
    void SetShadowStrength(float strength) { mShadowStrength = strength; }
    std::uint32_t cullingMask() const { return mCullingMask; }
    void SetCullingMask(std::uint32_t mask) { mCullingMask = mask; }

    // Unit direction the light travels in, world space.
    glm::vec3 direction() const;

private:
    glm::vec4 mColor{1, 0.96f, 0.9f, 1};
    float mIntensity = 1;
    LightShadows mShadows = LightShadows::Soft;
    float mShadowStrength = 0.6f;
    std::uint32_t mCullingMask = 0xffffffffu;
};

// Scene-wide lighting: the ambient light added to every lit surface.
class RenderSettings {
public:
    static const glm::vec4& ambientLight() { return sAmbient; }
    static void SetAmbientLight(const glm::vec4& color) { sAmbient = color; }
    static void Reset() { sAmbient = kDefaultAmbient; }

    static constexpr glm::vec4 kDefaultAmbient{0.45f, 0.45f, 0.5f, 1};

private:
    static inline glm::vec4 sAmbient = kDefaultAmbient;
};

} // namespace engine
