#include "engine/physics/BoxPieceBullet.h"

#include "engine/physics/BulletConvert.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics_detail;

void TagBoxPiece(btBoxShape& shape, const BoxPiece& piece) {
    shape.setUserIndex(kBoxPieceShapeTag);
    shape.setUserPointer(const_cast<BoxPiece*>(&piece));
}

bool IsBoxPieceShape(const btCollisionShape& shape) {
    return (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE || shape.getShapeType() == BOX_SHAPE_PROXYTYPE) &&
           shape.getUserIndex() == kBoxPieceShapeTag;
}

std::unique_ptr<btCompoundShape> BuildBoxPieceShape(std::span<const BoxPiece> pieces,
                                                    std::vector<std::unique_ptr<btBoxShape>>& boxes) {
    boxes.clear();
    boxes.reserve(pieces.size());
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(pieces.size()));
    compound->setUserIndex(kBoxPieceShapeTag);
    for (const BoxPiece& piece : pieces) {
        auto& box = *boxes.emplace_back(std::make_unique<btBoxShape>(ToBt(piece.halfExtents)));
        TagBoxPiece(box, piece);
        compound->addChildShape(ToBt(piece.center, glm::normalize(piece.rotation)), &box);
    }
    return compound;
}

namespace {

// A sphere meets a box at one point. Bullet's sphere–box test still keeps up to four in the
// pair's manifold: a rolling ball's point of contact moves farther in a step than the distance at
// which the manifold takes a new point for an old one, so each step adds a point, and the old
// ones stay while they lie within the breaking threshold, lifting off the floor as the ball rolls
// on. The solver would work on every one of them, most of which are apart. Like Bullet's own
// sphere–sphere test, this one keeps a single point: the nearest, which is this step's, with the
// impulse it carried over when it matched an old one.
class SphereBoxOnePointAlgorithm : public btSphereBoxCollisionAlgorithm {
public:
    using btSphereBoxCollisionAlgorithm::btSphereBoxCollisionAlgorithm;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        btSphereBoxCollisionAlgorithm::processCollision(body0, body1, info, result);
        btPersistentManifold* manifold = result->getPersistentManifold();
        if (!manifold || manifold->getNumContacts() < 2) return;
        int nearest = 0;
        for (int i = 1; i < manifold->getNumContacts(); ++i)
            if (manifold->getContactPoint(i).getDistance() < manifold->getContactPoint(nearest).getDistance()) nearest = i;
        // Each removal moves the last point into the freed slot; from the back, only the kept one moves.
        for (int i = manifold->getNumContacts() - 1; i >= 0; --i)
            if (i != nearest) manifold->removeContactPoint(i);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override {
            void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereBoxOnePointAlgorithm));
            return new (memory) SphereBoxOnePointAlgorithm(nullptr, info, body0, body1, m_swapped);
        }
    };
};

} // namespace

void UseExactSphereBoxTest(btCollisionDispatcher& dispatcher) {
    static SphereBoxOnePointAlgorithm::CreateFunc sphereBox;
    static SphereBoxOnePointAlgorithm::CreateFunc boxSphere = [] {
        SphereBoxOnePointAlgorithm::CreateFunc swapped;
        swapped.m_swapped = true;
        return swapped;
    }();
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
}

namespace {

const BoxPiece* PieceOf(const btCollisionObjectWrapper* w) {
    const btCollisionShape* shape = w->getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE || shape->getUserIndex() != kBoxPieceShapeTag) return nullptr;
    return static_cast<const BoxPiece*>(shape->getUserPointer());
}

} // namespace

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
    const btVector3 onBall = centre - normal * radius;
    const btVector3 onBox = onBall - normal * gap;
    cp.m_distance1 = gap;
    if (pieceIsB) {
        cp.m_normalWorldOnB = normal;
        cp.m_positionWorldOnA = onBall;
        cp.m_positionWorldOnB = onBox;
    } else {
        cp.m_normalWorldOnB = -normal;
        cp.m_positionWorldOnA = onBox;
        cp.m_positionWorldOnB = onBall;
    }
    cp.m_localPointA = w0->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnA);
    cp.m_localPointB = w1->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnB);
    return true;
}

} // namespace engine
