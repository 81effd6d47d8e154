/*
 * Keeps a mesh's bounds and sub-mesh ranges in step with its geometry. SetData and in-place edits
 * both end in Apply, which rebuilds the bounds, returns to one range and marks the resource
 * changed. Custom ranges must therefore be set after the geometry.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

Mesh::Mesh(MeshData data, std::string name) : mName(std::move(name)) { SetData(std::move(data)); }

void Mesh::SetData(MeshData data) {
    mData = std::move(data);
    Apply();
}

void Mesh::Apply() {
    if (mData.positions.empty()) {
        mBounds = {};
    } else {
        glm::vec3 lo = mData.positions.front(), hi = lo;
        for (const glm::vec3& p : mData.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        mBounds = Bounds::FromMinMax(lo, hi);
    }
    mSubMeshes.assign(1, SubMesh{0, static_cast<std::uint32_t>(mData.indices.size())});
    MarkChanged();
}

void Mesh::SetSubMeshes(std::vector<SubMesh> subMeshes) {
    mSubMeshes = std::move(subMeshes);
    if (mSubMeshes.empty()) mSubMeshes.push_back({0, static_cast<std::uint32_t>(mData.indices.size())});
    ClipSubMeshes();
}

void Mesh::ClipSubMeshes() {
    auto total = static_cast<std::uint32_t>(mData.indices.size());
    for (SubMesh& s : mSubMeshes) {
        // The start is clamped first so that the unsigned subtraction below cannot wrap. With 12
        // indices, {9, 10} becomes {9, 3} and {20, 6} becomes {12, 0}.
        s.indexStart = std::min(s.indexStart, total);
        s.indexCount = std::min(s.indexCount, total - s.indexStart);
        // Keeps whole triangles: a count of 8 becomes 6.
        s.indexCount -= s.indexCount % 3;
    }
}

SubMesh Mesh::subMesh(int index) const {
    if (index < 0 || index >= subMeshCount()) return {0, static_cast<std::uint32_t>(mData.indices.size())};
    return mSubMeshes[static_cast<std::size_t>(index)];
}

} // namespace engine
