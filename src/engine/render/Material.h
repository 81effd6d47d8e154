#pragma once

#include "engine/render/Shader.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

class Texture;

// How a surface is drawn: a built-in shader and its properties. Materials are plain values;
// renderers hold their own copy, and draws that share shader, textures and mesh are batched
// whatever their colours.
//
// Properties by name: "_Color" (also "_TintColor") is the colour, "_MainTex" the main texture;
// any other name keeps a texture or a number for the shaders that read it ("_ShadowTex" and
// "_Strength" for ProjectorShadow).
class Material {
public:
    Material() : Material(Shader::Get(ShaderKind::LitColor)) {}
    explicit Material(const Shader& shader, const glm::vec4& color = {1, 1, 1, 1}, const Texture* mainTexture = nullptr)
        : mShader(&shader), mColor(color), mMainTexture(mainTexture) {}
    explicit Material(ShaderKind kind, const glm::vec4& color = {1, 1, 1, 1}, const Texture* mainTexture = nullptr)
        : Material(Shader::Get(kind), color, mainTexture) {}

    const Shader& shader() const { return *mShader; }
    void SetShader(const Shader& shader) { mShader = &shader; }
    const std::string& name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }

    const glm::vec4& color() const { return mColor; }
    void SetColor(const glm::vec4& color) { mColor = color; }
    // Borrowed: the texture must outlive the draws that use it. Null draws plain colour.
    const Texture* mainTexture() const { return mMainTexture; }
    void SetMainTexture(const Texture* texture) { mMainTexture = texture; }

    void SetTexture(std::string_view property, const Texture* texture);
    const Texture* GetTexture(std::string_view property) const;
    void SetColor(std::string_view property, const glm::vec4& color);
    glm::vec4 GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0) const;
    bool HasProperty(std::string_view property) const;

    // The queue it draws in: the shader's (2000 opaque, 3000 transparent) unless set.
    int renderQueue() const { return mRenderQueue >= 0 ? mRenderQueue : mShader->renderQueue(); }
    void SetRenderQueue(int queue) { mRenderQueue = queue; }

private:
    const Shader* mShader;
    glm::vec4 mColor;
    const Texture* mMainTexture;
    int mRenderQueue = -1;
    std::string mName;
    std::vector<std::pair<std::string, const Texture*>> mTextures;
    std::vector<std::pair<std::string, float>> mFloats;
};

} // namespace engine
