#pragma once

#include "engine/core/Component.h"

namespace engine {

// A component that poses its object from animation clips. While enabled on an active object
// it is advanced once per frame, after the routines, by the frame's game time.
class AnimationDriver : public Component {
public:
    void OnEnable() final;
    void OnDisable() final;
    ~AnimationDriver() override;

    // Moves the animation on by `deltaTime` seconds of game time and poses the object.
    virtual void AdvanceAnimation(float deltaTime) = 0;

    // Every enabled driver, in the order they were enabled, by Time::deltaTime(); once per
    // frame (a second call in the same frame does nothing).
    static void AdvanceAll();
    static void AdvanceAll(float deltaTime);
    static std::size_t EnabledCount();
};

} // namespace engine
