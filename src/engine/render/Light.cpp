/*
 * Adds a light to RenderList<Light> in Awake and removes it on destruction; its direction is the
 * transform's normalized forward vector.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderList.h"

#include <glm/geometric.hpp>

namespace engine {

Light::Light() = default;

Light::~Light() { RenderList<Light>::Remove(this); }

void Light::Awake() { RenderList<Light>::Add(this); }

glm::vec3 Light::direction() const { return glm::normalize(transform().forward()); }

} // namespace engine
