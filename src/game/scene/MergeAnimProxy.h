#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace Gyrell {

// Moves the balls of a merge, by setting their positions each frame: first each flies straight
// to its slot on a ring round the target (slots a quarter turn apart), then all spiral into the
// target while the ring shrinks to nothing. When the time is up the completion handler runs,
// once per tick until the owner removes the proxy. A plain object owned by the factory view.
class MergeAnimProxy {
public:
    using FinishCB = std::function<void(MergeAnimProxy&)>;

    MergeAnimProxy(std::vector<engine::Transform*> balls, engine::Transform* newBall, FinishCB finishCB);
    MergeAnimProxy(std::vector<engine::Transform*> balls, FinishCB finishCB, const glm::vec3& target,
                   float rotationDis, float step1, float step2, float rotationSpeed, const glm::vec3& rotationAxis,
                   const glm::vec3& rotationStartDir);

    // Slots from the balls' current positions; restarts the clock.
    void BuildData();
    // One frame of game time.
    void LogicUpdate();
    // Abandons the animation: the balls (and the new ball) go back to the pool, no callback.
    void ClearData();

    std::vector<engine::Transform*> mBalls;
    engine::Transform* mNewBall = nullptr;
    FinishCB mFinishCB;
    std::vector<glm::vec3> mStartStep1;
    std::vector<glm::vec3> mStartStep2;
    glm::vec3 mTarget{0, 10, 0};
    glm::vec3 mRotationAxis{0, 1, 0};
    glm::vec3 mRotationStartDir{1, 0, 0};
    float mRotationSpeed = 1500;  // degrees over phase two
    float mRotationDis = 1;       // ring radius
    float mAnimTimeStep1 = 0.5f;  // seconds
    float mAnimTimeStep2 = 1;     // seconds
    float mAnimTime = 0;
    float mPassTime = 0;

    // The position of ball i at `t` seconds after BuildData (t within the animation).
    glm::vec3 PositionAt(std::size_t i, float t) const;
};

} // namespace Gyrell
