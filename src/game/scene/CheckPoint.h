#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animation;
}

namespace Gyrell {

// A trigger volume of the track, tagged "CheckPoint". A ball touching it may earn coins, and a
// pushing one speeds slow balls up along its forward (+Z) direction; the ball does both
// (Hero::TriggerDoor), the checkpoint only holds the settings and plays its animation.
class CheckPoint : public engine::Component {
public:
    static constexpr const char* kTag = "CheckPoint";

    void SetData() {}
    // Plays mAnimation unless it is already playing.
    void PlayTrigger();

    engine::Animation* mAnimation = nullptr;  // may be empty
    bool mIsTriggerAddCoin = true;
    bool mIsTriggerForce = false;
    float mFinalV = 1.5f;  // units per second: slower balls are pushed
};

} // namespace Gyrell
