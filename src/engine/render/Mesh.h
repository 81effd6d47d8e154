#pragma once

#include "engine/geometry/MeshData.h"
#include "engine/render/Bounds.h"
#include "engine/render/RenderResource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A range of a mesh's index list drawn on its own (a sub-mesh).
struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
};

// Triangle geometry the renderer can draw: CPU data (MeshData) plus its local bounds. Whoever
// creates a mesh owns it; renderers borrow it, so a mesh must outlive the renderers that use it.
class Mesh : public RenderResource {
public:
    Mesh() = default;
    explicit Mesh(MeshData data, std::string name = {});

    const std::string& name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }

    const MeshData& data() const { return mData; }
    // Replaces the geometry (bounds recomputed; one sub-mesh over all indices).
    void SetData(MeshData data);
    // In-place editing that keeps the vectors' storage (text, trails): change the data, then
    // call Apply(), which recomputes the bounds and resets the sub-meshes as SetData does.
    MeshData& mutableData() { return mData; }
    void Apply();
    // Splits the index list into sub-meshes; ranges outside the index list are clipped.
    void SetSubMeshes(std::vector<SubMesh> subMeshes);
    int subMeshCount() const { return static_cast<int>(mSubMeshes.size()); }
    // The whole index list for an index outside [0, subMeshCount).
    SubMesh subMesh(int index) const;

    const Bounds& bounds() const { return mBounds; }
    std::size_t vertexCount() const { return mData.positions.size(); }
    std::size_t triangleCount() const { return mData.TriangleCount(); }

private:
    void ClipSubMeshes();

    std::string mName;
    MeshData mData;
    Bounds mBounds;
    std::vector<SubMesh> mSubMeshes;
};

} // namespace engine
