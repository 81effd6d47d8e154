#pragma once

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

#include <cstdint>

namespace engine {

class Mesh;

// Draws a mesh with a material at its object's transform, for every camera whose culling mask
// holds the object's layer and whose view the mesh's bounds reach.
class MeshRenderer : public Component {
public:
    MeshRenderer();
    explicit MeshRenderer(const Mesh* mesh, Material material = Material());
    ~MeshRenderer() override;
    // Joins the renderer's list (objects not yet activated are not listed).
    void Awake() final;

    // Borrowed: the mesh must outlive the renderer (or be replaced first). Null draws nothing.
    const Mesh* mesh() const { return mMesh; }
    void SetMesh(const Mesh* mesh) { mMesh = mesh; }
    Material& material() { return mMaterial; }
    const Material& material() const { return mMaterial; }
    void SetMaterial(const Material& material) { mMaterial = material; }

    // Whether it darkens what is behind it in the directional light's shadow map, and whether
    // that shadow falls on it.
    bool castShadows() const { return mCastShadows; }
    void SetCastShadows(bool cast) { mCastShadows = cast; }
    bool receiveShadows() const { return mReceiveShadows; }
    void SetReceiveShadows(bool receive) { mReceiveShadows = receive; }

    // World-space box around the mesh as placed now; empty without a mesh.
    Bounds bounds() const;
    // Some camera drew it in the last rendered frame. Headless runs draw nothing, so false.
    bool isVisible() const { return mVisible; }

    // Called by the renderer once per frame with whether any camera drew it; a change sends
    // OnBecameVisible / OnBecameInvisible to every component of the object.
    void UpdateVisibility(bool seen);

private:
    const Mesh* mMesh = nullptr;
    Material mMaterial;
    bool mCastShadows = true;
    bool mReceiveShadows = true;
    bool mVisible = false;
};

// For a component that makes its own mesh each frame (a text, a batch of texts): the object's
// renderer, made if missing, drawing `mesh` without shadows.
MeshRenderer& AttachOwnedMesh(GameObject& object, Mesh& mesh, const Material& material);
// The owner of `mesh` is going: a renderer that stays behind must not keep drawing it.
void DetachOwnedMesh(MeshRenderer* renderer, const Mesh& mesh);

} // namespace engine
