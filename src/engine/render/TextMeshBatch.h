#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

#include <memory>

namespace engine {

class Mesh;
class MeshRenderer;

// Draws the texts of one batch group as a single mesh, so many small texts that move every frame
// (the balls' level numbers) cost one draw call instead of one each. A TextMesh joins by its
// batch group (TextMesh::SetBatchGroup) and is then drawn only through a batch: every active
// TextMesh of the group below this object's parent (anywhere in the scene for a root batch)
// has its glyphs copied into this object's local space, with its colour as vertex colour, each
// time the scene is drawn. Texts of a font other than the first one met are left out. The mesh
// keeps its storage, so a steady set of texts allocates nothing; a run that draws nothing
// (headless) copies nothing.
class TextMeshBatch : public Component {
public:
    explicit TextMeshBatch(int group);
    ~TextMeshBatch() override;
    void Awake() final;

    int group() const { return mGroup; }
    // Texts copied by the last PrepareForRender.
    int textCount() const { return mTextCount; }
    const Mesh& mesh() const { return *mMesh; }
    // Gathers the group's texts into the mesh; the renderer calls it before drawing.
    void PrepareForRender();

private:
    int mGroup;
    int mTextCount = 0;
    std::unique_ptr<Mesh> mMesh;
    Handle<MeshRenderer> mRenderer;
};

} // namespace engine
