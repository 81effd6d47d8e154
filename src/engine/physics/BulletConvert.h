#pragma once

// Conversions between the engine's GLM types and Bullet's. Only the physics sources include
// this header; nothing outside src/engine/physics sees Bullet.

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::physics_detail {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// What a collision object is to the pair filter; stored in its user index.
enum KindBits : int {
    kKindMoving = 1,    // carried by a Rigidbody (kinematic or dynamic)
    kKindDynamic = 2,   // moved by the solver
    kKindTrigger = 4,   // reports overlaps, never pushes
};

} // namespace engine::physics_detail
