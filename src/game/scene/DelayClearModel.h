#pragma once

#include "engine/core/Component.h"

#include <string_view>

#include <glm/vec3.hpp>

namespace Gyrell {

// Returns a one-shot effect to the pool after a delay of game time.
class DelayClearModel : public engine::Component {
public:
    // Takes the effect at `effectFile` from the pool, places it at `pos` and clears it after
    // `dealy` seconds. Null when the effect cannot be loaded (the pool logs it).
    static DelayClearModel* PlayEffect(std::string_view effectFile, const glm::vec3& pos, float dealy);

    void Update() override;
    // Sets the delay and starts the timer.
    void SetData(float delay);
    void ClearData();

    float mDelay = 2;  // seconds

private:
    float mPassed = 0;
    bool mRunning = false;
};

} // namespace Gyrell
