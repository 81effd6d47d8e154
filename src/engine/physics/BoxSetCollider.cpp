#include "engine/physics/BoxSetCollider.h"

#include "engine/physics/BoxPieceBullet.h"
#include "engine/physics/BulletConvert.h"

namespace engine {

using namespace physics_detail;

BoxSetCollider::BoxSetCollider(std::vector<BoxPiece> pieces) : mPieces(std::move(pieces)) {}

BoxSetCollider::~BoxSetCollider() {
    // The compound points at the boxes and the boxes at the pieces: free it first.
    DestroyShape();
}

void BoxSetCollider::SetPieces(std::vector<BoxPiece> pieces) {
    // The old pieces live until the new shape has replaced the one that points at them.
    std::vector<BoxPiece> oldPieces = std::move(mPieces);
    mPieces = std::move(pieces);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxSetCollider::CreateShape(const glm::vec3& scale) const {
    // The shape this one replaces, the only user of the previous boxes, is already freed.
    mBoxes.clear();
    if (mPieces.size() == 1 && mPieces[0].center == glm::vec3(0) && mPieces[0].rotation == glm::quat(1, 0, 0, 0)) {
        // One piece on the object's own pose is the box itself: no compound to walk, and a pair
        // with it is one exact sphere–box test.
        auto box = std::make_unique<btBoxShape>(ToBt(mPieces[0].halfExtents * scale));
        TagBoxPiece(*box, mPieces[0]);
        return box;
    }
    std::unique_ptr<btCompoundShape> shape = BuildBoxPieceShape(mPieces, mBoxes);
    if (scale != glm::vec3(1)) shape->setLocalScaling(ToBt(scale));
    return shape;
}

} // namespace engine
