#include "framework/util/Util.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Directions shorter than this count as no direction at all.
constexpr float kMinDirectionLength = 0.00001f;

glm::vec3 NormalizedOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > kMinDirectionLength ? v / length : glm::vec3(0.0f);
}

// A turn of `degrees` about `axis`; no turn about a zero axis.
glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    const float length = glm::length(axis);
    if (length <= kMinDirectionLength) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(glm::radians(degrees), axis / length);
}

} // namespace

glm::vec3 Util::GetBezierPoint(const glm::vec3& start, const glm::vec3& end, const glm::vec3& center, float t) {
    const float u = 1.0f - t;
    return start * (u * u) + center * (2.0f * t * u) + end * (t * t);
}

glm::vec3 Util::GetBezierByG(const glm::vec3& start, const glm::vec3& end, float t) {
    const glm::vec3 center = PointsCenter(start, end, glm::vec3(0.0f, 1.0f, 0.0f), 0.5f);
    return GetBezierPoint(start, end, center, std::clamp(t, 0.0f, 1.0f));
}

glm::vec3 Util::PointsCenter(const glm::vec3& start, const glm::vec3& end, const glm::vec3& up, float multi) {
    const glm::vec3 d = end - start;
    const glm::vec3 across = NormalizedOrZero(glm::cross(d, glm::cross(up, d)));
    return (start + end) * 0.5f + across * (glm::length(d) * multi);
}

glm::vec3 Util::PointsMiddle(const glm::vec3& start, const glm::vec3& end, const glm::vec3& to, float deg,
                             float multi) {
    const glm::vec3 d = end - start;
    const glm::vec3 turned = AngleAxis(deg, glm::cross(d, to)) * d;
    return start + NormalizedOrZero(turned) * (glm::length(d) * multi);
}

glm::vec3 Util::NearestPointToLine(const glm::vec3& start, const glm::vec3& end, const glm::vec3& pos) {
    const glm::vec3 d = end - start;
    const float t = glm::dot(pos - start, d);
    if (t < 0.0f) return start;
    const float lengthSquared = glm::dot(d, d);
    if (t > lengthSquared) return end;
    // t ≥ 0 and t ≤ |d|² leave t = 0 for an empty segment, which is its start.
    if (lengthSquared == 0.0f) return start;
    return start + d * (t / lengthSquared);
}

glm::vec3 Util::GetRotPos(const glm::vec3& pos1, const glm::vec3& centerPos, float angle, bool yAxis) {
    const float radians = glm::radians(angle);
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // v is the second coordinate of the plane of turning: z about the vertical, else y.
    const float dx = pos1.x - centerPos.x;
    const float dv = yAxis ? pos1.z - centerPos.z : pos1.y - centerPos.y;
    glm::vec3 result = centerPos;
    result.x = centerPos.x + dx * cosine - dv * sine;
    (yAxis ? result.z : result.y) += dv * cosine + dx * sine;
    return result;
}
