#pragma once

// What the plain Bullet yardsticks share: a pose from an engine transform, and the engine's own
// track contact fixes (engine/physics/TrackContacts.h), which are Bullet alone.

#include "engine/physics/TrackContacts.h"

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace bench {

inline btTransform PlainPose(const glm::vec3& p, const glm::quat& q) {
    glm::quat n = glm::normalize(q);
    return btTransform(btQuaternion(n.x, n.y, n.z, n.w), btVector3(p.x, p.y, p.z));
}

} // namespace bench
