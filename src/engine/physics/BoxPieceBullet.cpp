#include "engine/physics/BoxPieceBullet.h"

#include "engine/physics/BulletConvert.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>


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

} // namespace engine
