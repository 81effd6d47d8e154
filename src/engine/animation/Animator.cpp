/*
 * Runs a state machine whose states each play one clip on the object's transform. Each advance
 * moves the state's clock, poses the object, then looks for a transition to take; Play and
 * transitions both go through Enter, which sets the clock and poses at once. The clock keeps
 * counting past the clip's end, and only Pose folds it into the clip, so exit times can count
 * whole loops.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const std::string kNoState;

bool Loops(const AnimationClip& clip) {
    return clip.wrapMode() == WrapMode::Loop || clip.wrapMode() == WrapMode::PingPong;
}

} // namespace

void Animator::AddState(std::string name, AnimationClip clip, float speed) {
    // A default chosen before the first state is added is kept.
    if (mDefault.empty()) mDefault = name;
    int existing = FindState(name);
    // Replacing in place keeps the state's index, so mCurrent stays valid.
    if (existing >= 0) mStates[existing] = State{std::move(name), std::move(clip), speed};
    else mStates.push_back(State{std::move(name), std::move(clip), speed});
}

void Animator::AddTransition(std::string from, std::string to, std::string trigger, float exitTime) {
    if (trigger.empty() && exitTime < 0) exitTime = 1;
    mTransitions.push_back(Transition{std::move(from), std::move(to), std::move(trigger), exitTime});
}

void Animator::SetTrigger(std::string_view name) {
    if (!IsTriggerSet(name)) mTriggers.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) { std::erase(mTriggers, name); }

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(mTriggers.begin(), mTriggers.end(), name) != mTriggers.end();
}

int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < mStates.size(); ++i)
        if (mStates[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    int index = FindState(state);
    if (index < 0) return false;
    Enter(index, normalizedTime);
    return true;
}

const std::string& Animator::currentState() const { return mCurrent >= 0 ? mStates[mCurrent].name : kNoState; }

float Animator::normalizedTime() const {
    if (mCurrent < 0) return 0;
    float l = mStates[mCurrent].clip.length();
    // An empty clip counts as fully played, so an exit time of 1 passes at once.
    return l > 0 ? mTime / l : 1.0f;
}

void Animator::Enter(int state, float normalizedTime) {
    mCurrent = state;
    mTime = normalizedTime * mStates[state].clip.length();
    Pose();
}

void Animator::Pose() {
    const State& s = mStates[mCurrent];
    float l = s.clip.length();
    float t = mTime;
    if (l > 0 && Loops(s.clip)) {
        if (s.clip.wrapMode() == WrapMode::PingPong) {
            // One cycle is there and back. For a 2 second clip, time 3 folds to 1 on the way back,
            // and time 5 wraps to 1 on the way out.
            t = std::fmod(std::abs(t), 2 * l);
            if (t > l) t = 2 * l - t;
        } else {
            // fmod keeps the sign, so with negative speed -0.5 in a 2 second clip becomes 1.5.
            t = std::fmod(t, l);
            if (t < 0) t += l;
        }
    }
    s.clip.SampleAnimation(transform(), t);
}

void Animator::Start() {
    // A state already entered through Play is not replaced by the default.
    if (mCurrent < 0 && !mDefault.empty()) Play(mDefault);
}

void Animator::AdvanceAnimation(float deltaTime) {
    if (mCurrent < 0) return;
    mTime += deltaTime * mSpeed * mStates[mCurrent].speed;
    Pose();
    const std::string& current = mStates[mCurrent].name;
    // The order of adding is the priority: the first transition that passes every check wins.
    for (const Transition& t : mTransitions) {
        if (!t.from.empty() && t.from != current) continue;
        if (t.from.empty() && t.to == current) continue;  // any-state transitions do not re-enter
        if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) continue;
        if (t.exitTime >= 0 && normalizedTime() < t.exitTime) continue;
        int target = FindState(t.to);
        if (target < 0) continue;
        // The trigger is consumed only once the target is known to exist; a transition to an
        // unknown state leaves it set.
        if (!t.trigger.empty()) ResetTrigger(t.trigger);
        Enter(target, 0);
        // Leaving here limits the animator to one switch per advance.
        return;
    }
}

} // namespace engine
