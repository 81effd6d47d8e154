#pragma once

// What Bullet needs to collide a set of box pieces: their shape and the exact sphere–box test
// (the contact fix that lets spheres roll over the joints between pieces is in TrackContacts.h).
// Written with Bullet alone, so that a plain Bullet world can use it too; only the physics
// sources (and the benchmarks' plain Bullet copies) include this header.

#include "engine/physics/BoxPiece.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <span>
#include <vector>

namespace engine {

// Marks a piece's box shape (and the compound that holds the pieces) for the fix; the piece must
// outlive the shape.
inline constexpr int kBoxPieceShapeTag = 0x42504345;  // user index of tagged shapes
void TagBoxPiece(btBoxShape& shape, const BoxPiece& piece);
// A tagged piece or a compound of them.
bool IsBoxPieceShape(const btCollisionShape& shape);

// The shape of a set of pieces: a compound of tagged boxes. `boxes` receives the child shapes,
// which must outlive the returned one, as must the pieces.
std::unique_ptr<btCompoundShape> BuildBoxPieceShape(std::span<const BoxPiece> pieces,
                                                    std::vector<std::unique_ptr<btBoxShape>>& boxes);

// Bullet's default dispatch sends sphere–box pairs through its general convex test (GJK, with a
// penetration search when they overlap); its exact sphere–box test is cheaper. The pair keeps
// one contact point, the one true point of a sphere on a box, instead of the up to four a
// persistent manifold holds. Registers it for both orders of the pair.
void UseExactSphereBoxTest(btCollisionDispatcher& dispatcher);

} // namespace engine
