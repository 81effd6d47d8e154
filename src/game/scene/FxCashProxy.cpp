/*
 * Moves a pooled cash icon along a path with a delayed start. A SetData call stores the path and
 * restarts the clock with the icon hidden; Update then counts frame time through the delay and the
 * travel, and recycles the object.
 */
#include "game/scene/FxCashProxy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/pool/ObjectPool.h"
#include "framework/util/Util.h"

namespace Gyrell {

void FxCashProxy::ShowChild(bool show) {
    // An object without children is left alone, since GetChild(0) needs one.
    if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(show);
}

void FxCashProxy::Begin(const glm::vec3& start, const glm::vec3& end, float flyTime, float delayTime) {
    mStart = start;
    mEnd = end;
    mInterval = flyTime;
    mDelayTime = delayTime;
    mPassTime = 0;
    transform().SetPosition(start);
    ShowChild(false);
}

void FxCashProxy::SetDataV1(const glm::vec3& start, const glm::vec3& end, float h, float flyTime, float delayTime) {
    Begin(start, end, flyTime, delayTime);
    mCenter = 0.5f * (start + end) + glm::vec3(0, 1, 0) * (h * engine::Random::Range(0.8f, 1.2f));
    mFlyType = FlyType::V1;
}

void FxCashProxy::SetDataV2(const glm::vec3& start, const glm::vec3& end, float flyTime, float delayTime) {
    Begin(start, end, flyTime, delayTime);
    mFlyType = FlyType::V2;
}

void FxCashProxy::Update() {
    mPassTime += engine::Time::deltaTime();
    if (mPassTime <= mDelayTime) return;
    ShowChild(true);
    float t = mPassTime - mDelayTime;
    // With a delay of 0.5 and an interval of 0.2, a pass time of 0.6 gives t = 0.1 and f = 0.5,
    // halfway.
    if (t > mInterval) {
        ObjectPool::Instance().Recycle(gameObject(), true);
        return;
    }
    float f = mInterval > 0 ? t / mInterval : 1;
    transform().SetPosition(mFlyType == FlyType::V2 ? mStart + f * (mEnd - mStart)
                                                    : Util::GetBezierPoint(mStart, mEnd, mCenter, f));
}

} // namespace Gyrell
