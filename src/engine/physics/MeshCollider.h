#pragma once

#include "engine/geometry/MeshData.h"
#include "engine/physics/Collider.h"

#include <memory>

class btTriangleIndexVertexArray;
struct btTriangleInfoMap;

namespace engine {

// A static triangle mesh (a track): collides with its own geometry, which need not be the mesh
// it is drawn with; a coarse collision mesh of a few hundred triangles steps several times faster
// than a render mesh. Internal edges are smoothed so spheres roll over them without bumps.
// It can be the shape of a kinematic body, never of a dynamic one.
class MeshCollider : public Collider {
public:
    explicit MeshCollider(MeshData mesh);
    ~MeshCollider() override;

    const MeshData& mesh() const { return mMesh; }
    void SetMesh(MeshData mesh);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    float CcdRadius(const glm::vec3&) const override { return 0; }
    bool CanBeDynamic() const override { return false; }

private:
    MeshData mMesh;  // positions and indices are what Bullet reads
    // Owned by the collider because the shape only points at them.
    mutable std::unique_ptr<btTriangleIndexVertexArray> mVertexArray;
    mutable std::unique_ptr<btTriangleInfoMap> mEdgeInfo;
};

} // namespace engine
