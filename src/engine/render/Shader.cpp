/*
 * Holds the fixed table of built-in shaders, looked up by name or directly by kind, and derives
 * the render type tag from the kind.
 */
#include "engine/render/Shader.h"

#include <array>

namespace engine {
namespace {

// Get indexes this table by the enum's value, so the rows must stay in the order of ShaderKind:
// Textured, value 1, is the second row.
const std::array<Shader, kShaderKindCount>& All() {
    static const std::array<Shader, kShaderKindCount> shaders{{
        {"Gyrell/LitColor", ShaderKind::LitColor},
        {"Gyrell/Textured", ShaderKind::Textured},
        {"Gyrell/Unlit", ShaderKind::Unlit},
        {"Gyrell/UnlitTransparent", ShaderKind::UnlitTransparent},
        {"Gyrell/Additive", ShaderKind::Additive},
        {"Gyrell/Text", ShaderKind::Text},
        {"Gyrell/ShadowCaster", ShaderKind::ShadowCaster},
        {"Gyrell/ProjectorShadow", ShaderKind::ProjectorShadow},
    }};
    return shaders;
}

} // namespace

const Shader* Shader::Find(std::string_view name) {
    for (const Shader& s : All())
        if (s.name() == name) return &s;
    // Names are compared exactly, case included; an unknown one gives null.
    return nullptr;
}

const Shader& Shader::Get(ShaderKind kind) { return All()[static_cast<std::size_t>(kind)]; }

bool Shader::isTransparent() const {
    switch (mKind) {
    case ShaderKind::UnlitTransparent:
    case ShaderKind::Additive:
    case ShaderKind::Text:
    case ShaderKind::ProjectorShadow: return true;
    default: return false;
    }
}

std::string_view Shader::renderType() const { return isTransparent() ? "Transparent" : "Opaque"; }

} // namespace engine
