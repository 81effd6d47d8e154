#pragma once

// What the plain Bullet yardsticks share: a pose from an engine transform, and the internal-edge
// fix the engine applies to sphere–mesh contacts (the face normal on internal edges, the point
// moved right under the sphere's centre), written with Bullet alone; sphere–slab contacts take
// the engine's own joint fix, itself Bullet alone.

#include "engine/physics/BoxPieceBullet.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace bench {

inline btTransform PlainPose(const glm::vec3& p, const glm::quat& q) {
    glm::quat n = glm::normalize(q);
    return btTransform(btQuaternion(n.x, n.y, n.z, n.w), btVector3(p.x, p.y, p.z));
}

// For gContactAddedCallback. Bullet builds sphere–mesh manifolds with the convex body first,
// so the mesh is object 1.
inline bool PlainEdgeFixContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*partId0*/,
                                int /*index0*/, const btCollisionObjectWrapper* w1, int partId1, int index1) {
    if (engine::SmoothBoxPieceContact(cp, w0, w1)) return false;
    if (w1->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) return false;
    btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
    if (w0->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const auto* sphere = static_cast<const btSphereShape*>(w0->getCollisionShape());
        const btVector3& n = cp.m_normalWorldOnB;
        btVector3 onA = w0->getWorldTransform().getOrigin() - n * sphere->getRadius();
        btVector3 onB = onA - n * cp.m_distance1;
        cp.m_positionWorldOnA = onA;
        cp.m_positionWorldOnB = onB;
        cp.m_localPointA = w0->getCollisionObject()->getWorldTransform().invXform(onA);
        cp.m_localPointB = w1->getCollisionObject()->getWorldTransform().invXform(onB);
    }
    return false;
}

} // namespace bench
