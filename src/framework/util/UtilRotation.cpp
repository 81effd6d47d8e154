#include "framework/util/Util.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kMinLength = 0.00001f;
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

glm::vec4 AsVec4(const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }
glm::quat AsQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

// Normalised as a plain 4-vector; all zero when too short to normalise.
glm::quat NormalizedOrZero(const glm::quat& q) {
    const glm::vec4 v = AsVec4(q);
    const float length = glm::length(v);
    return length > kMinLength ? AsQuat(v / length) : glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
}

// The shortest turn taking +Z to the unit direction `to`.
glm::quat TurnFromForward(const glm::vec3& to) {
    const glm::vec3 from(0.0f, 0.0f, 1.0f);
    const float cosine = glm::dot(from, to);
    if (cosine < -1.0f + kMinLength) return glm::quat(0.0f, 0.0f, 1.0f, 0.0f);  // half a turn about +Y
    const glm::vec3 axis = glm::cross(from, to);
    return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

bool IsNotPositive(float deltaTime) { return deltaTime < std::numeric_limits<float>::denorm_min(); }

} // namespace

glm::quat Util::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float forwardLength = glm::length(forward);
    if (forwardLength <= kMinLength) return kIdentity;
    const glm::vec3 z = forward / forwardLength;
    glm::vec3 x = glm::cross(up, z);
    const float xLength = glm::length(x);
    if (xLength <= kMinLength) return TurnFromForward(z);
    x /= xLength;
    const glm::vec3 y = glm::cross(z, x);
    // Columns are where the rotation takes +X, +Y and +Z.
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat Util::UpForwardQuat(const glm::vec3& up, const glm::vec3& forward, bool fixUp) {
    const glm::vec3 right = glm::cross(up, forward);
    if (fixUp) return LookRotation(forward, glm::cross(forward, right));
    return LookRotation(glm::cross(right, up), up);
}

glm::quat Util::AngVelToDeriv(const glm::quat& Current, const glm::vec3& AngVel) {
    const glm::quat spin(0.0f, AngVel.x, AngVel.y, AngVel.z);
    const glm::quat product = spin * Current;
    return glm::quat(0.5f * product.w, 0.5f * product.x, 0.5f * product.y, 0.5f * product.z);
}

glm::vec3 Util::DerivToAngVel(const glm::quat& Current, const glm::quat& Deriv) {
    // For a unit rotation the inverse is the conjugate.
    const glm::quat product = Deriv * glm::conjugate(Current);
    return glm::vec3(2.0f * product.x, 2.0f * product.y, 2.0f * product.z);
}

glm::quat Util::IntegrateRotation(const glm::quat& Rotation, const glm::vec3& AngularVelocity, float DeltaTime) {
    if (IsNotPositive(DeltaTime)) return Rotation;
    const glm::vec4 step = AsVec4(AngVelToDeriv(Rotation, AngularVelocity)) * DeltaTime;
    return NormalizedOrZero(AsQuat(AsVec4(Rotation) + step));
}

glm::quat Util::SmoothDamp(const glm::quat& rot, const glm::quat& target, glm::quat& deriv, float time,
                           float deltaTime) {
    if (IsNotPositive(deltaTime)) return rot;
    // q and −q are the same rotation; aim at the one nearer to rot.
    const glm::vec4 current = AsVec4(rot);
    glm::vec4 goal = AsVec4(target);
    if (glm::dot(current, goal) <= 0.0f) goal = -goal;

    glm::vec4 velocity = AsVec4(deriv);
    glm::vec4 moved;
    for (int i = 0; i < 4; ++i) {
        moved[i] = SmoothDampValue(current[i], goal[i], velocity[i], time, std::numeric_limits<float>::infinity(),
                                   deltaTime);
    }
    const glm::vec4 result = AsVec4(NormalizedOrZero(AsQuat(moved)));
    // Keep the velocity tangent to the unit sphere at the result, so it does not drift off.
    const float resultLengthSquared = glm::dot(result, result);
    if (resultLengthSquared > 0.0f) velocity -= result * (glm::dot(result, velocity) / resultLengthSquared);
    deriv = AsQuat(velocity);
    return AsQuat(result);
}

// The critically damped spring with the usual polynomial approximation of exp(−ωt)
// (Game Programming Gems 4, 1.10).
float Util::SmoothDampValue(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    if (IsNotPositive(deltaTime)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float maxChange = std::max(maxSpeed, 0.0f) * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = clampedTarget + (change + temp) * decay;
    // Never overshoot the target: stop on it.
    const bool overshot = (target > current && output > target) || (target < current && output < target);
    if (overshot) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}
