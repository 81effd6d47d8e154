/*
 * Plays a pooled effect and hands it back once its time is up. PlayEffect arms the timer, Update
 * adds up frame time, and ClearData recycles the object.
 */
#include "game/scene/DelayClearModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "framework/pool/ObjectPool.h"

namespace Gyrell {

DelayClearModel* DelayClearModel::PlayEffect(std::string_view effectFile, const glm::vec3& pos, float dealy) {
    engine::GameObject* effect = ObjectPool::Instance().Get(effectFile, nullptr, false);
    if (!effect) return nullptr;
    effect->transform().SetPosition(pos);
    // An effect without this component gets it on first use.
    auto* clear = effect->GetComponent<DelayClearModel>();
    if (!clear) clear = &effect->AddComponent<DelayClearModel>();
    if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) particles->Play();
    clear->SetData(dealy);
    return clear;
}

// Restarts the count from zero, so a reused object does not inherit time from its last run.
void DelayClearModel::SetData(float delay) {
    mDelay = delay;
    mPassed = 0;
    mRunning = true;
}

void DelayClearModel::Update() {
    if (!mRunning) return;
    mPassed += engine::Time::deltaTime();
    if (mPassed >= mDelay) ClearData();
}

void DelayClearModel::ClearData() {
    // Cleared first, so a later Update does not recycle the object a second time.
    mRunning = false;
    ObjectPool::Instance().Recycle(gameObject(), true);
}

} // namespace Gyrell
