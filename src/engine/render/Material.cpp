/*
 * Reads and writes a material's properties by name. The colour and the main texture have members
 * of their own and are matched first; any other texture or number goes into a list of name and
 * value pairs. Setters add an entry on first use, and nothing here removes one.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {
namespace {

bool IsColorName(std::string_view property) { return property == "_Color" || property == "_TintColor"; }

// Linear search. The pointer leads into the vector's storage, so use it before the next
// emplace_back, which may move the entries.
template <class T>
T* Slot(std::vector<std::pair<std::string, T>>& list, std::string_view property) {
    for (auto& [name, value] : list)
        if (name == property) return &value;
    return nullptr;
}

template <class T>
const T* Slot(const std::vector<std::pair<std::string, T>>& list, std::string_view property) {
    for (const auto& [name, value] : list)
        if (name == property) return &value;
    return nullptr;
}

} // namespace

void Material::SetTexture(std::string_view property, const Texture* texture) {
    if (property == "_MainTex") {
        mMainTexture = texture;
        return;
    }
    // Storing null keeps the entry, so HasProperty stays true for that name.
    if (auto* slot = Slot(mTextures, property)) *slot = texture;
    else mTextures.emplace_back(std::string(property), texture);
}

const Texture* Material::GetTexture(std::string_view property) const {
    if (property == "_MainTex") return mMainTexture;
    const auto* slot = Slot(mTextures, property);
    return slot ? *slot : nullptr;
}

void Material::SetColor(std::string_view property, const glm::vec4& color) {
    // Any other name is dropped, and GetColor gives all zeros for it.
    if (IsColorName(property)) mColor = color;
}

glm::vec4 Material::GetColor(std::string_view property) const {
    return IsColorName(property) ? mColor : glm::vec4(0);
}

void Material::SetFloat(std::string_view property, float value) {
    if (auto* slot = Slot(mFloats, property)) *slot = value;
    else mFloats.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    const auto* slot = Slot(mFloats, property);
    // A stored 0 comes back as 0; the fallback is for names never set.
    return slot ? *slot : fallback;
}

bool Material::HasProperty(std::string_view property) const {
    return IsColorName(property) || property == "_MainTex" || Slot(mTextures, property) || Slot(mFloats, property);
}

} // namespace engine
