#pragma once

// The Bullet settings the game's worlds and bodies run with, in one place, so that the plain
// Bullet yardsticks of bench/ build theirs the same way. Only the physics sources and the
// benchmarks include this header.

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// Contact solver passes per step. Balls rolling on a track and in trains behind one another
// settle in far fewer than Bullet's default ten: with five every layout circulates as before
// (the worst gap between a ball's earnings moved by at most 1.3 s, as often down as up) and the
// full world's Bullet step is about 8 % cheaper.
inline constexpr int kSolverIterations = 5;

// Solver settings of every world. Randomised solver order would break determinism (bit-identical
// steps for the same binary and scene); it is off by default, and stays off.
//
// Islands stay split here. Bullet's own unsplit mode would be cheaper for many small trains of
// balls, but it hands the solver every manifold, those of triggers included, and a body then
// bounces off a trigger it meets in the narrow phase. The game's world solves its islands as one
// group its own way (PhysicsWorld.cpp); the plain copies keep Bullet's default.
inline void TuneWorld(btDiscreteDynamicsWorld& world) {
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    info.m_numIterations = kSolverIterations;
}

// A body whose inertia is the same about every axis (a sphere, a cube) feels no gyroscopic
// torque: ω × Iω is zero. Bullet's implicit gyroscopic step would still cost two rotations and
// a 3 × 3 solve a step, only to add rounding, so it is left out for such bodies. Call after
// the mass properties change.
inline void TuneBody(btRigidBody& body) {
    const btVector3& inertia = body.getLocalInertia();
    bool isotropic = inertia.x() == inertia.y() && inertia.y() == inertia.z();
    int flags = body.getFlags();
    if (isotropic) flags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    else flags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    body.setFlags(flags);
}

} // namespace engine::physics_detail
