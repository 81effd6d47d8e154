/*
 * Builds tweens over caller-supplied functions: each takes a slot from the manager, then stores
 * the accessors and the end value in it. The start value is read later, on the first step after
 * the delay.
 */
#include "engine/tween/ValueTweens.h"

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Tween DOTo(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    TweenCore* core = nullptr;
    Tween tween = TweenManager::Instance().Create(TweenKind::Float, duration, core);
    core->getFloat = std::move(getter);
    core->setFloat = std::move(setter);
    // Float tweens share the vector fields and use x alone.
    core->to = glm::vec3(end, 0, 0);
    return tween;
}

Tween DOTo(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, const glm::vec3& end,
           float duration) {
    TweenCore* core = nullptr;
    Tween tween = TweenManager::Instance().Create(TweenKind::Vector3, duration, core);
    core->getVector = std::move(getter);
    core->setVector = std::move(setter);
    core->to = end;
    return tween;
}

} // namespace engine
