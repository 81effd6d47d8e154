/*
 * Turns calls on a small handle into reads and writes of the pooled tween state behind it. Each
 * method looks the state up afresh through the manager, so a handle whose tween has died finds
 * nothing and the call has no effect. Plain settings go straight into the state, while killing,
 * completing and rewinding go through the manager, which may run callbacks or retire the slot.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

TweenCore* Core(const Tween& tween) { return TweenManager::Instance().Find(tween); }

} // namespace

bool Tween::IsActive() const { return Core(*this) != nullptr; }

bool Tween::IsPlaying() const {
    const TweenCore* core = Core(*this);
    return core && !core->paused && !core->complete;
}

bool Tween::IsComplete() const {
    const TweenCore* core = Core(*this);
    return core && core->complete;
}

float Tween::Duration() const {
    const TweenCore* core = Core(*this);
    return core ? core->duration : 0.0f;
}

float Tween::FullDuration() const {
    const TweenCore* core = Core(*this);
    if (!core) return 0;
    // The delay is not counted: 3 loops of 2 s give 6 whatever the delay.
    return core->IsEndless() ? -1.0f : core->duration * static_cast<float>(core->loops);
}

float Tween::Elapsed() const {
    const TweenCore* core = Core(*this);
    return core ? static_cast<float>(core->elapsed) : 0.0f;
}

int Tween::CompletedLoops() const {
    const TweenCore* core = Core(*this);
    return core ? core->completedLoops : 0;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* core = Core(*this)) core->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* core = Core(*this)) {
        // Stored loops are -1 or at least 1: -5 becomes -1 and 0 becomes 1.
        core->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        core->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // A NaN fails the comparison too, so it also becomes no delay.
    if (TweenCore* core = Core(*this)) core->delay = seconds > 0 ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenCore* core = Core(*this)) core->unscaledTime = unscaledTime;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenCore* core = Core(*this)) core->autoKill = autoKill;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenCore* core = Core(*this)) core->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    // Only the matching key changes; an object or component id set earlier is still watched.
    if (TweenCore* core = Core(*this)) core->targetKey = target;
    return *this;
}

Tween& Tween::SetTarget(const Component& component) {
    if (TweenCore* core = Core(*this)) {
        core->targetKey = &component;
        // The address serves for matching only; whether the component still lives is decided by
        // this id.
        core->componentId = component.InstanceId();
    }
    return *this;
}

Tween& Tween::SetTarget(const Transform& transform) {
    if (TweenCore* core = Core(*this)) {
        core->targetKey = &transform;
        core->objectId = transform.gameObject().InstanceId();
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenCore* core = Core(*this)) TweenManager::Instance().KillOne(*core, complete);
}

void Tween::Complete() {
    if (TweenCore* core = Core(*this)) TweenManager::Instance().CompleteOne(*core);
}

void Tween::Pause() {
    if (TweenCore* core = Core(*this)) core->paused = true;
}

void Tween::Play() {
    // A complete tween stays at its end, because stepping also stops on the complete flag, which
    // only a rewind clears.
    if (TweenCore* core = Core(*this)) core->paused = false;
}

void Tween::TogglePause() {
    if (TweenCore* core = Core(*this)) core->paused = !core->paused;
}

void Tween::Rewind() {
    if (TweenCore* core = Core(*this)) TweenManager::Instance().RewindOne(*core);
}

void Tween::Restart() {
    if (TweenCore* core = Core(*this)) {
        TweenManager::Instance().RewindOne(*core);
        // The rewind kills the tween if its target is gone, so the handle is looked up again
        // before unpausing.
        if (TweenManager::Instance().Find(*this)) core->paused = false;
    }
}

} // namespace engine
