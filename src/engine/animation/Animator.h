#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationDriver.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A small state machine of clips. Each state plays one clip (looping when the clip's wrap
// mode is Loop or PingPong, else holding its last frame); transitions move from one state (or
// from any state) to another when their trigger is set, or when the state has played past an
// exit time, or both. A transition that fires consumes its trigger; triggers nobody uses stay
// set until reset. States switch at once (no blending), at most once per frame.
class Animator : public AnimationDriver {
public:
    // The first state added is the default state, entered when the object starts.
    void AddState(std::string name, AnimationClip clip, float speed = 1);
    void SetDefaultState(std::string_view name) { mDefault = std::string(name); }
    // `from` empty: from any state. `trigger` empty: no trigger needed. `exitTime` is the
    // fraction of the state's clip (1 = its end) that must have played; negative: none. A
    // transition with neither fires when the clip has played once.
    void AddTransition(std::string from, std::string to, std::string trigger, float exitTime = -1);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Enters `state` at `normalizedTime` of its clip and poses the object; false (nothing
    // changes) for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0);
    // Speed factor of every state.
    float speed() const { return mSpeed; }
    void SetSpeed(float speed) { mSpeed = speed; }

    // The current state's name; empty before the first state is entered.
    const std::string& currentState() const;
    bool IsInState(std::string_view name) const { return currentState() == name; }
    // Fraction of the current state's clip played; counts up past 1 while looping.
    float normalizedTime() const;

    void Start() override;
    void AdvanceAnimation(float deltaTime) override;

private:
    struct State {
        std::string name;
        AnimationClip clip;
        float speed;
    };
    struct Transition {
        std::string from, to, trigger;
        float exitTime;
    };

    int FindState(std::string_view name) const;
    void Enter(int state, float normalizedTime);
    void Pose();

    std::vector<State> mStates;
    std::vector<Transition> mTransitions;
    std::vector<std::string> mTriggers;  // set and not yet consumed
    std::string mDefault;
    int mCurrent = -1;
    float mTime = 0;  // seconds in the current state
    float mSpeed = 1;
};

} // namespace engine
