#pragma once

// The contact fixes that let balls roll cleanly on a track, as Bullet's contact-added callback:
// written with Bullet alone, so the plain Bullet yardsticks of bench/ install the very same one.
// Only the physics sources and the benchmarks include this header.

#include <btBulletDynamicsCommon.h>

namespace engine {

// For gContactAddedCallback. Sphere–slab contacts of a box set get the joint fix: with the
// sphere's centre over the slab's face or past a smooth end (BoxPiece), the contact takes the
// face's normal and moves right under the centre, keeping the gap along that normal. Sphere–mesh
// contacts: internal edges get the face normal, so a ball
// crossing from one floor triangle to the next sees no edge; then the point moves to right under
// the sphere's centre along that normal, keeping the measured gap, so the contact pushes straight
// up through the centre and gives the ball no spin or lift. Box–mesh contacts only get the edge
// fix. Never changes friction or restitution (returns false).
bool FixTrackContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                     const btCollisionObjectWrapper* w1, int partId1, int index1);

} // namespace engine
