#pragma once

#include "engine/tween/Tween.h"

#include <functional>

#include <glm/vec3.hpp>

namespace engine {

// Tweens of any value reached through a getter and a setter (a canvas group's alpha, a
// material colour, a camera distance). The getter is read once, when the tween starts; the
// setter is called every frame of the tween. Such a tween has no target until SetTarget gives
// one; give the owning component, so the tween stops when it is destroyed and per-target
// operations find it.
Tween DOTo(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween DOTo(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, const glm::vec3& end,
           float duration);

} // namespace engine
