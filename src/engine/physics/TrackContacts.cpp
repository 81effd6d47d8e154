#include "engine/physics/TrackContacts.h"

#include "engine/physics/BoxPieceBullet.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

namespace engine {

bool FixTrackContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*partId0*/, int /*index0*/,
                     const btCollisionObjectWrapper* w1, int partId1, int index1) {
    if (SmoothBoxPieceContact(cp, w0, w1)) return false;
    // Bullet builds sphere–mesh manifolds with the convex body first, so the mesh is object 1.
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

} // namespace engine
