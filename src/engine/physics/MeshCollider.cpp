#include "engine/physics/MeshCollider.h"

#include "engine/physics/BulletConvert.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

namespace engine {

using namespace physics_detail;

namespace {

// Collision margin of track meshes: with none, contacts were now and then lost for a step.
constexpr float kMeshMargin = 0.04f;

} // namespace

MeshCollider::MeshCollider(MeshData mesh) : mMesh(std::move(mesh)) {}

MeshCollider::~MeshCollider() {
    // The shape points into the vertex array and the edge map: free it first.
    DestroyShape();
}

void MeshCollider::SetMesh(MeshData mesh) {
    // The old data lives until the new shape has replaced the one that points into it.
    MeshData old = std::move(mMesh);
    mMesh = std::move(mesh);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale) const {
    if (mMesh.indices.size() < 3 || mMesh.positions.empty()) {
        // Nothing to collide with; an empty compound keeps the collider valid.
        return std::make_unique<btCompoundShape>(false, 0);
    }
    mVertexArray = std::make_unique<btTriangleIndexVertexArray>();
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mMesh.indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mMesh.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_numVertices = static_cast<int>(mMesh.positions.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mMesh.positions.data());
    part.m_vertexStride = sizeof(glm::vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    mVertexArray->addIndexedMesh(part, PHY_INTEGER);

    auto shape = std::make_unique<btBvhTriangleMeshShape>(mVertexArray.get(), true, true);
    shape->setMargin(kMeshMargin);
    if (scale != glm::vec3(1)) shape->setLocalScaling(ToBt(scale));
    mEdgeInfo = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(shape.get(), mEdgeInfo.get());
    return shape;
}

} // namespace engine
