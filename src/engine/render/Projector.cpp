#include "engine/render/Projector.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderList.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

Projector::Projector() = default;

Projector::~Projector() { RenderList<Projector>::Remove(this); }

void Projector::Awake() { RenderList<Projector>::Add(this); }

glm::mat4 Projector::WorldToProjectorMatrix() const {
    // Same placement as an orthographic camera on this transform: the forward axis becomes -z.
    glm::mat4 pose = glm::translate(glm::mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
    glm::mat4 view = glm::inverse(glm::scale(pose, glm::vec3(1, 1, -1)));
    float halfHeight = std::max(mOrthographicSize, 1e-4f), halfWidth = halfHeight * std::max(mAspectRatio, 1e-4f);
    float farPlane = std::max(mFar, mNear + 1e-3f);
    glm::mat4 ortho = glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, mNear, farPlane);
    // Clip space −1..1 → 0..1 on all three axes.
    glm::mat4 bias = glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
    return bias * ortho * view;
}

} // namespace engine
