/*
 * Holds named clip states and poses the object's transform from the enabled ones. Play enables one
 * state and disables the rest; AdvanceAnimation then moves the clock of each enabled state,
 * samples its clip and retires finished Once clips. The clock is stored unwrapped, and WrappedTime
 * folds it into the clip's range only for sampling.
 */
#include "engine/animation/Animation.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AnimationState::normalizedTime() const {
    float l = length();
    return l > 0 ? mTime / l : 0.0f;
}

// The state's own mode wins, then the clip's; Once applies only when both are Default.
WrapMode AnimationState::EffectiveWrapMode() const {
    if (mWrapMode != WrapMode::Default) return mWrapMode;
    return mClip.wrapMode() == WrapMode::Default ? WrapMode::Once : mClip.wrapMode();
}

float AnimationState::WrappedTime() const {
    float l = length();
    if (l <= 0) return 0;
    switch (EffectiveWrapMode()) {
    case WrapMode::Loop: {
        float t = std::fmod(mTime, l);
        // fmod keeps the sign of the time, so backward play needs the shift: length 2 and time
        // -0.5 give 1.5.
        return t < 0 ? t + l : t;
    }
    case WrapMode::PingPong: {
        float t = std::fmod(std::abs(mTime), 2 * l);
        // The second half of the double-length cycle runs back: length 2 and time 3 give 1.
        return t > l ? 2 * l - t : t;
    }
    default: return std::clamp(mTime, 0.0f, l);
    }
}

void Animation::AddClip(AnimationClip clip, std::string name) {
    if (name.empty()) name = clip.name();
    // Keeps names unique. A replaced clip starts over disabled at time 0, and pointers to its old
    // state become invalid.
    RemoveClip(name);
    mStates.push_back(std::make_unique<AnimationState>(name, std::move(clip), mWrapMode));
    if (mDefault.empty()) mDefault = name;
}

// The default name is left alone, so removing the default clip makes Play() return false until
// that name is added or another is set.
void Animation::RemoveClip(std::string_view name) {
    std::erase_if(mStates, [&](const std::unique_ptr<AnimationState>& s) { return s->name() == name; });
}

AnimationState* Animation::GetState(std::string_view name) {
    for (auto& s : mStates)
        if (s->name() == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::GetState(std::string_view name) const {
    for (const auto& s : mStates)
        if (s->name() == name) return s.get();
    return nullptr;
}

const AnimationClip* Animation::clip() const {
    const AnimationState* s = GetState(mDefault);
    return s ? &s->clip() : nullptr;
}

bool Animation::Play() { return Play(mDefault); }

bool Animation::Play(std::string_view name) {
    AnimationState* state = GetState(name);
    if (!state) return false;
    for (auto& s : mStates)
        if (s.get() != state && s->enabled()) {
            s->SetEnabled(false);
            s->SetTime(0);
        }
    state->SetEnabled(true);
    return true;
}

void Animation::Stop() {
    for (auto& s : mStates) {
        s->SetEnabled(false);
        s->SetTime(0);
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        s->SetEnabled(false);
        s->SetTime(0);
    }
}

void Animation::Rewind() {
    for (auto& s : mStates) s->SetTime(0);
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = GetState(name)) s->SetTime(0);
}

void Animation::Sample() {
    for (auto& s : mStates)
        if (s->enabled()) s->clip().SampleAnimation(transform(), s->WrappedTime());
}

bool Animation::isPlaying() const {
    return std::any_of(mStates.begin(), mStates.end(), [](const auto& s) { return s->enabled(); });
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled();
}

void Animation::Start() {
    if (mPlayAutomatically) Play();
}

void Animation::AdvanceAnimation(float deltaTime) {
    for (auto& s : mStates) {
        if (!s->enabled()) continue;
        s->SetTime(s->time() + deltaTime * s->speed());
        float l = s->length();
        WrapMode mode = s->EffectiveWrapMode();
        // The direction decides which end counts, so a Once clip played backwards must start from
        // a time above 0.
        bool pastEnd = s->speed() >= 0 ? s->time() >= l : s->time() <= 0;
        // Sampling comes before the rewind below: at length 1, a time of 1.05 clamps to 1 and
        // poses the last frame, not the first.
        s->clip().SampleAnimation(transform(), s->WrappedTime());
        if (mode == WrapMode::Once && pastEnd) {
            s->SetEnabled(false);
            s->SetTime(0);
        }
    }
}

} // namespace engine
