#pragma once

#include <string_view>

namespace engine {

// The built-in shading models. Every material uses one of them.
enum class ShaderKind {
    LitColor,          // lit by the directional light and ambient; colour × vertex colour
    Textured,          // LitColor × the main texture
    Unlit,             // colour × vertex colour × main texture, opaque
    UnlitTransparent,  // Unlit, alpha-blended, drawn after opaque geometry
    Additive,          // Unlit added onto what is behind (particles, glows); no depth writes
    Text,              // alpha-blended glyphs of a font atlas (3D text)
    ShadowCaster,      // plain white silhouette: what casters draw into a projected-shadow mask
    ProjectorShadow,   // darkens receivers by the mask in "_ShadowTex" (a projector's material)
};

inline constexpr int kShaderKindCount = 8;

// A built-in shader, found by name ("Gyrell/LitColor", "Gyrell/Textured", "Gyrell/Unlit",
// "Gyrell/UnlitTransparent", "Gyrell/Additive", "Gyrell/Text", "Gyrell/ShadowCaster",
// "Gyrell/ProjectorShadow"). Shaders live for the whole run.
class Shader {
public:
    static const Shader* Find(std::string_view name);
    static const Shader& Get(ShaderKind kind);

    std::string_view name() const { return mName; }
    ShaderKind kind() const { return mKind; }
    // "Opaque" or "Transparent": the tag replacement-shader cameras match on ("RenderType").
    std::string_view renderType() const;
    // Drawn after opaque geometry, farthest first.
    bool isTransparent() const;
    // Queue the shader draws in: 2000 opaque, 3000 transparent.
    int renderQueue() const { return isTransparent() ? 3000 : 2000; }

    Shader(std::string_view name, ShaderKind kind) : mName(name), mKind(kind) {}

private:
    std::string_view mName;
    ShaderKind mKind;
};

} // namespace engine
