/*
 * Registers mesh renderers in a shared list from Awake to destruction, places their bounds in the
 * world and passes visibility changes on to the object's components. Two helpers let a component
 * that owns a mesh show it through a renderer and withdraw it again.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderList.h"

namespace engine {

MeshRenderer::MeshRenderer() = default;

MeshRenderer::MeshRenderer(const Mesh* mesh, Material material) : mMesh(mesh), mMaterial(std::move(material)) {}

void MeshRenderer::Awake() { RenderList<MeshRenderer>::Add(this); }

MeshRenderer::~MeshRenderer() { RenderList<MeshRenderer>::Remove(this); }

Bounds MeshRenderer::bounds() const {
    if (!mMesh) return {transform().position(), glm::vec3(0)};
    return mMesh->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::UpdateVisibility(bool seen) {
    if (seen == mVisible) return;
    // Stored before the calls, so a handler that asks isVisible() gets the new state.
    mVisible = seen;
    // The list may change under the calls (a handler adding a component); walk a fixed count.
    const auto& components = gameObject().components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsDestroying()) continue;
        if (seen) c->OnBecameVisible();
        else c->OnBecameInvisible();
    }
}

MeshRenderer& AttachOwnedMesh(GameObject& object, Mesh& mesh, const Material& material) {
    MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    if (!renderer) renderer = &object.AddComponent<MeshRenderer>();
    // A renderer already on the object is reused, and its mesh, shadow flags and material are
    // overwritten.
    renderer->SetMesh(&mesh);
    renderer->SetCastShadows(false);
    renderer->SetReceiveShadows(false);
    renderer->SetMaterial(material);
    return *renderer;
}

void DetachOwnedMesh(MeshRenderer* renderer, const Mesh& mesh) {
    // A renderer that has since been given another mesh is left alone.
    if (renderer && renderer->mesh() == &mesh) renderer->SetMesh(nullptr);
}

} // namespace engine
