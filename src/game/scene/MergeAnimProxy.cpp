/*
 * Works out where each ball of a merge belongs from the time passed alone, not from its previous
 * place. The constructors run BuildData, which fixes the start points and ring slots; LogicUpdate
 * then adds the frame time and asks PositionAt for each ball. Both start lists are indexed like
 * mBalls, so a change to mBalls needs BuildData again.
 */
#include "game/scene/MergeAnimProxy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/pool/ObjectPool.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Gyrell {
namespace {

glm::vec3 Rotate(const glm::vec3& v, float degrees, const glm::vec3& axis) {
    float length = glm::length(axis);
    // A zero axis has no direction to normalise, so the vector comes back unturned instead of
    // being divided by zero.
    if (length <= 0) return v;
    return glm::angleAxis(glm::radians(degrees), axis / length) * v;
}

} // namespace

MergeAnimProxy::MergeAnimProxy(std::vector<engine::Transform*> balls, engine::Transform* newBall, FinishCB finishCB)
    : mBalls(std::move(balls)), mNewBall(newBall), mFinishCB(std::move(finishCB)) {
    BuildData();
}

MergeAnimProxy::MergeAnimProxy(std::vector<engine::Transform*> balls, FinishCB finishCB, const glm::vec3& target,
                               float rotationDis, float step1, float step2, float rotationSpeed,
                               const glm::vec3& rotationAxis, const glm::vec3& rotationStartDir)
    : mBalls(std::move(balls)), mFinishCB(std::move(finishCB)), mTarget(target), mRotationAxis(rotationAxis),
      mRotationStartDir(rotationStartDir), mRotationSpeed(rotationSpeed), mRotationDis(rotationDis),
      mAnimTimeStep1(step1), mAnimTimeStep2(step2) {
    BuildData();
}

void MergeAnimProxy::BuildData() {
    mStartStep1.clear();
    mStartStep2.clear();
    for (std::size_t i = 0; i < mBalls.size(); ++i) {
        mStartStep1.push_back(mBalls[i]->position());
        // Ball 0 keeps the start direction, ball 1 is turned 90 degrees, ball 2 180 degrees.
        glm::vec3 dir = Rotate(mRotationStartDir, 90.0f * static_cast<float>(i), mRotationAxis);
        mStartStep2.push_back(mTarget + dir * mRotationDis);
    }
    mPassTime = 0;
    mAnimTime = mAnimTimeStep1 + mAnimTimeStep2;
}

glm::vec3 MergeAnimProxy::PositionAt(std::size_t i, float t) const {
    // The strict comparison also keeps a first step of zero seconds out of the division.
    if (t < mAnimTimeStep1) return mStartStep1[i] + (t / mAnimTimeStep1) * (mStartStep2[i] - mStartStep1[i]);
    // c falls from 1 to 0 over phase two; it scales the distance, and its root scales the angle.
    // With the default settings at t = 1.25, c is 0.25, which gives a quarter of the radius and
    // 750 degrees.
    float c = mAnimTimeStep2 > 0 ? 1 - (t - mAnimTimeStep1) / mAnimTimeStep2 : 0;
    float angle = std::sqrt(std::max(c, 0.0f)) * mRotationSpeed;
    glm::vec3 v = mStartStep2[i] - mTarget;
    float d = glm::length(v);
    glm::vec3 u = d > 0.00001f ? v / d : glm::vec3(0);
    return mTarget + c * d * Rotate(u, angle, mRotationAxis);
}

void MergeAnimProxy::LogicUpdate() {
    mPassTime += engine::Time::deltaTime();
    // Past the end the balls stay where the last tick put them.
    if (mPassTime > mAnimTime) {
        if (mFinishCB) mFinishCB(*this);
        return;
    }
    for (std::size_t i = 0; i < mBalls.size(); ++i) mBalls[i]->SetPosition(PositionAt(i, mPassTime));
}

void MergeAnimProxy::ClearData() {
    for (engine::Transform* ball : mBalls) ObjectPool::Instance().Recycle(ball->gameObject(), true);
    if (mNewBall) ObjectPool::Instance().Recycle(mNewBall->gameObject(), true);
    mBalls.clear();
}

} // namespace Gyrell
