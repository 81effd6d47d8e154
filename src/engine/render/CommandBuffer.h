#pragma once

#include "engine/core/Scene.h"

#include <string>
#include <vector>

namespace engine {

class Material;
class MeshRenderer;

// A list of extra draws a camera runs at one point of its frame (Camera::AddCommandBuffer):
// each draws a renderer's mesh at its transform with another material. The list keeps its
// storage when cleared, so refilling it every frame allocates nothing.
class CommandBuffer {
public:
    struct DrawRendererCommand {
        Handle<MeshRenderer> renderer;  // skipped once the renderer is gone
        const Material* material;       // borrowed: must outlive the buffer's use
        int subMeshIndex;               // -1 for the whole mesh
    };

    explicit CommandBuffer(std::string name = {}) : mName(std::move(name)) {}

    const std::string& name() const { return mName; }
    void Clear() { mDraws.clear(); }
    void DrawRenderer(MeshRenderer* renderer, const Material* material, int subMeshIndex = -1);
    // Frees the storage (the buffer stays usable).
    void Release() { std::vector<DrawRendererCommand>().swap(mDraws); }
    const std::vector<DrawRendererCommand>& draws() const { return mDraws; }

private:
    std::string mName;
    std::vector<DrawRendererCommand> mDraws;
};

} // namespace engine
