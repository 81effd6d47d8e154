#include "engine/physics/TrackContacts.h"

#include "engine/physics/BoxPieceBullet.h"
#include "engine/physics/BulletConvert.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <cmath>

namespace engine {
namespace {

using namespace physics_detail;

// Puts the contact right under the sphere's centre along `normal` (out of the other shape,
// towards the sphere), `gap` apart along it, so the contact pushes straight through the centre
// and gives the ball no spin or lift. The sphere is object 0 (point A) when `sphereIsA`.
void PlaceUnderSphere(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                      bool sphereIsA, const btVector3& centre, btScalar radius, const btVector3& normal,
                      btScalar gap) {
    const btVector3 onBall = centre - normal * radius;
    const btVector3 onOther = onBall - normal * gap;
    cp.m_distance1 = gap;
    cp.m_normalWorldOnB = sphereIsA ? normal : -normal;
    cp.m_positionWorldOnA = sphereIsA ? onBall : onOther;
    cp.m_positionWorldOnB = sphereIsA ? onOther : onBall;
    cp.m_localPointA = w0->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnA);
    cp.m_localPointB = w1->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnB);
}

const BoxPiece* PieceOf(const btCollisionObjectWrapper* w) {
    const btCollisionShape* shape = w->getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE || shape->getUserIndex() != kBoxPieceShapeTag) return nullptr;
    return static_cast<const BoxPiece*>(shape->getUserPointer());
}

// A sphere touching a tagged piece on the side of its face, with its centre over the face or
// past a smooth end, gets the face's normal and the contact point right under its centre along
// that normal; the gap is measured along that normal from the point Bullet found. Returns
// whether the contact was a sphere–piece one (changed or not).
bool SmoothBoxPieceContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0,
                           const btCollisionObjectWrapper* w1) {
    // Object 0 of the callback is point A of the contact, object 1 point B.
    const BoxPiece* piece = PieceOf(w1);
    const bool pieceIsB = piece != nullptr;
    if (!piece) piece = PieceOf(w0);
    if (!piece) return false;
    const btCollisionObjectWrapper* ball = pieceIsB ? w0 : w1;
    const btCollisionObjectWrapper* box = pieceIsB ? w1 : w0;
    if (ball->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return true;
    const btScalar radius = static_cast<const btSphereShape*>(ball->getCollisionShape())->getRadius();

    // The sphere's centre in the piece's own frame: on the face's side, within its width, and
    // over the face or past an end that the next piece carries on.
    const btTransform& boxPose = box->getWorldTransform();
    const btVector3 centre = ball->getWorldTransform().getOrigin();
    const btVector3 local = boxPose.invXform(centre);
    const btVector3 half = static_cast<const btBoxShape*>(box->getCollisionShape())->getHalfExtentsWithMargin();
    const btVector3 face = ToBt(piece->face);
    const int faceAxis = face.closestAxis();
    const int acrossAxis = 1 - faceAxis;  // faces are X or Y: the axis that is neither it nor Z
    if (local.dot(face) < half[faceAxis]) return true;
    if (std::abs(local[acrossAxis]) > half[acrossAxis]) return true;
    if (local.z() > half.z() && !piece->smoothFront) return true;
    if (local.z() < -half.z() && !piece->smoothBack) return true;

    const btVector3 normal = boxPose.getBasis() * face;  // out of the piece, towards the sphere
    const btVector3& onBoxFound = pieceIsB ? cp.m_positionWorldOnB : cp.m_positionWorldOnA;
    const btScalar gap = (centre - onBoxFound).dot(normal) - radius;
    PlaceUnderSphere(cp, w0, w1, pieceIsB, centre, radius, normal, gap);
    return true;
}

} // namespace

bool FixTrackContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*partId0*/, int /*index0*/,
                     const btCollisionObjectWrapper* w1, int partId1, int index1) {
    if (SmoothBoxPieceContact(cp, w0, w1)) return false;
    // Bullet builds sphere–mesh manifolds with the convex body first, so the mesh is object 1.
    if (w1->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) return false;
    btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
    if (w0->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const auto* sphere = static_cast<const btSphereShape*>(w0->getCollisionShape());
        const btVector3 normal = cp.m_normalWorldOnB;
        PlaceUnderSphere(cp, w0, w1, true, w0->getWorldTransform().getOrigin(), sphere->getRadius(), normal,
                         cp.m_distance1);
    }
    return false;
}

} // namespace engine
