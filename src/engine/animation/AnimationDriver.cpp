/*
 * Keeps one process-wide list of enabled drivers and advances them in the order they were enabled.
 * OnEnable and OnDisable maintain the list, which holds plain pointers and owns nothing. The
 * per-frame AdvanceAll passes the frame's time to the overload that walks it.
 */
#include "engine/animation/AnimationDriver.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

std::vector<AnimationDriver*>& Enabled() {
    static std::vector<AnimationDriver*> drivers;
    return drivers;
}

} // namespace

void AnimationDriver::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void AnimationDriver::OnDisable() { std::erase(Enabled(), this); }

// Also covers a driver destroyed while still listed, which would leave a dangling pointer.
AnimationDriver::~AnimationDriver() { std::erase(Enabled(), this); }

void AnimationDriver::AdvanceAll() {
    static std::int64_t advancedFrame = -1;
    if (Time::frameCount() == advancedFrame) return;
    advancedFrame = Time::frameCount();
    AdvanceAll(Time::deltaTime());
}

void AnimationDriver::AdvanceAll(float deltaTime) {
    // Posing calls no game code, so the list cannot change during the walk.
    for (AnimationDriver* driver : Enabled()) driver->AdvanceAnimation(deltaTime);
}

std::size_t AnimationDriver::EnabledCount() { return Enabled().size(); }

} // namespace engine
