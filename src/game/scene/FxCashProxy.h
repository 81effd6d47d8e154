#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace Gyrell {

// How a cash icon travels.
enum class FlyType { V1 = 0, V2 = 1 };  // curved, straight

// A cash icon that waits, then travels from start to end in mInterval seconds (a curve over a
// raised midpoint, or a straight line) and goes back to the pool. Its one child is the icon,
// hidden until it starts.
class FxCashProxy : public engine::Component {
public:
    void Update() override;

    // Curved: the control point is the midpoint raised by `h` × a random factor in [0.8, 1.2].
    void SetDataV1(const glm::vec3& start, const glm::vec3& end, float h, float flyTime, float delayTime);
    void SetDataV2(const glm::vec3& start, const glm::vec3& end, float flyTime, float delayTime);

    glm::vec3 mStart{0};
    glm::vec3 mEnd{0};
    glm::vec3 mCenter{0};
    float mInterval = 0.2f;  // seconds of travel
    float mPassTime = 0;
    float mDelayTime = 0;    // seconds before it shows
    FlyType mFlyType = FlyType::V1;

private:
    void Begin(const glm::vec3& start, const glm::vec3& end, float flyTime, float delayTime);
    void ShowChild(bool show);
};

} // namespace Gyrell
