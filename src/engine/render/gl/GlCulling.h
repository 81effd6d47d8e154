#pragma once

// Small helpers the GL renderer's passes share: view-frustum tests and scene filters.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Shader.h"

#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine::gl {

// Meshes are counter-clockwise seen from their front in the game's left-handed world (x right,
// y up, z forward); the camera's z flip makes those faces clockwise on screen.
inline constexpr GLenum kFrontFace = GL_CW;

// Planes of a view volume, normals pointing inwards (left, right, bottom, top, near, far).
using Planes = std::array<glm::vec4, 6>;

inline Planes FrustumPlanes(const glm::mat4& m) {
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Planes p = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (glm::vec4& plane : p) {
        float length = glm::length(glm::vec3(plane));
        if (length > 0) plane /= length;
    }
    return p;
}

inline bool SphereVisible(const Planes& planes, const glm::vec3& center, float radius) {
    for (const glm::vec4& plane : planes)
        if (glm::dot(glm::vec3(plane), center) + plane.w < -radius) return false;
    return true;
}

inline bool IsLit(ShaderKind kind) { return kind == ShaderKind::LitColor || kind == ShaderKind::Textured; }

// Alive, in this scene, and active and enabled.
inline bool InScene(const Component& c, const Scene& scene) {
    return !c.IsDestroying() && &c.gameObject().scene() == &scene && c.isActiveAndEnabled();
}

// A byte offset into a bound buffer, as the GL pointer arguments take it.
inline void* BufferOffset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

template <class T>
std::uint32_t LayerBit(const T& component) {
    return 1u << (static_cast<unsigned>(component.gameObject().layer()) & 31u);
}

} // namespace engine::gl
