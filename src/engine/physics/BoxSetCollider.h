#pragma once

#include "engine/physics/BoxPiece.h"
#include "engine/physics/Collider.h"

#include <memory>
#include <vector>

class btBoxShape;
class btCompoundShape;

namespace engine {

// A static set of boxes (floor and wall slabs of a track), one collision object for all: a
// compound, or with a single piece on the object's own pose that box alone (one object per slab
// steps faster than one compound of them all: Bullet walks every child of a compound for every
// ball touching it). A sphere against a box is an exact test whose contact persists from step to
// step. Spheres roll over the joints between pieces as over one surface where a piece says its
// end is smooth (BoxPiece), whether the pieces share a collider or not.
// It can be the shape of a kinematic body, never of a dynamic one.
class BoxSetCollider : public Collider {
public:
    explicit BoxSetCollider(std::vector<BoxPiece> pieces);
    ~BoxSetCollider() override;

    const std::vector<BoxPiece>& pieces() const { return mPieces; }
    void SetPieces(std::vector<BoxPiece> pieces);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    float CcdRadius(const glm::vec3&) const override { return 0; }
    bool CanBeDynamic() const override { return false; }

private:
    std::vector<BoxPiece> mPieces;  // the box shapes point at these
    // Owned by the collider because the compound shape only points at them.
    mutable std::vector<std::unique_ptr<btBoxShape>> mBoxes;
};

} // namespace engine
