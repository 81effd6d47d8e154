#pragma once

#include <glm/vec3.hpp>

namespace engine {

// A half-line in world space: what Camera::ScreenPointToRay returns for picking.
struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};  // unit length

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
