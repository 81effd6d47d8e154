/*
 * Merges the glyphs of a group's texts into one mesh in the batch's local space, gathered afresh
 * on each PrepareForRender. Texts are found through the TextMesh render list, filtered by group,
 * state, scene and parent, and asked for their mesh, which rebuilds a stale one first. One
 * material with one atlas draws the result, which is why a single font is accepted.
 */
#include "engine/render/TextMeshBatch.h"

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/TextMesh.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

namespace engine {

TextMeshBatch::TextMeshBatch(int group) : mGroup(group), mMesh(std::make_unique<Mesh>()) {
    mMesh->SetName("TextMeshBatch");
}

TextMeshBatch::~TextMeshBatch() {
    RenderList<TextMeshBatch>::Remove(this);
    DetachOwnedMesh(mRenderer.Get(), *mMesh);
}

void TextMeshBatch::Awake() {
    RenderList<TextMeshBatch>::Add(this);
    // White: each text's colour is in its vertices. The atlas is attached when first drawn.
    mRenderer = &AttachOwnedMesh(gameObject(), *mMesh, Material(ShaderKind::Text, glm::vec4(1)));
}

void TextMeshBatch::PrepareForRender() {
    MeshData& data = mMesh->mutableData();
    data.Clear();
    mTextCount = 0;
    const Transform* root = transform().parent();
    const glm::mat4 toBatch = glm::inverse(transform().localToWorldMatrix());
    const Font* font = nullptr;
    for (TextMesh* text : RenderList<TextMesh>::All()) {
        if (text->batchGroup() != mGroup || text->IsDestroying() || !text->isActiveAndEnabled()) continue;
        const Transform& place = text->transform();
        if (&text->gameObject().scene() != &gameObject().scene() || (root && !place.IsChildOf(*root))) continue;
        // The first text to pass the filters, in creation order, decides the font for this draw.
        if (!font) font = &text->font();
        if (&text->font() != font) continue;
        const MeshData& glyphs = text->mesh().data();
        // Takes glyph positions from the text's space to the world, then into the batch's local
        // space.
        const glm::mat4 m = toBatch * place.localToWorldMatrix();
        const glm::mat3 n = glm::mat3(m);
        const auto base = static_cast<std::uint32_t>(data.positions.size());
        for (std::size_t i = 0; i < glyphs.positions.size(); ++i) {
            data.positions.push_back(glm::vec3(m * glm::vec4(glyphs.positions[i], 1)));
            glm::vec3 normal = i < glyphs.normals.size() ? n * glyphs.normals[i] : glm::vec3(0, 0, -1);
            // A zero-length normal, as from a zero scale, is kept as it is, since normalizing it
            // would divide by zero.
            data.normals.push_back(glm::dot(normal, normal) > 0 ? glm::normalize(normal) : normal);
            data.uvs.push_back(i < glyphs.uvs.size() ? glyphs.uvs[i] : glm::vec2(0));
            data.colors.push_back(text->color());
        }
        // Indices are relative to their own text: with 8 vertices already gathered, index 2
        // becomes 10.
        for (std::uint32_t index : glyphs.indices) data.indices.push_back(base + index);
        ++mTextCount;
    }
    mMesh->Apply();
    // With no text gathered there is no font, and the material keeps the atlas it had.
    if (MeshRenderer* renderer = mRenderer.Get(); renderer && font) {
        const Texture* atlas = &font->atlas();
        if (renderer->material().mainTexture() != atlas) renderer->material().SetMainTexture(atlas);
    }
}

} // namespace engine
