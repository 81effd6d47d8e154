#pragma once

#include "engine/core/Time.h"
#include "framework/util/EnumNames.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace Tansy {

// A state machine over the named enumeration TState whose per-state behaviour is found by
// name: for state Queue the handlers are "Queue_EnterState", "Queue_SuperUpdate" and
// "Queue_ExitState". A concrete machine registers the handlers it has with
// RegisterHandler("Queue_EnterState", ...); a missing one does nothing.
template <NamedEnum TState>
class StateMachineCore {
public:
    virtual ~StateMachineCore() = default;

    // None until the first assignment.
    std::optional<TState> currentState() const { return state.currentState; }
    std::optional<TState> previousState() const { return lastState; }

    // Every assignment is a full transition, also into the state the machine is in.
    void SetCurrentState(TState next) {
        lastState = state.currentState;
        timeEnteredState = engine::Time::time();
        state.currentState = next;
        // The old state's exit handler already sees the new state as current. A handler that
        // changes state only re-points the current ones: the handlers live in the cache.
        (*state.exitState)();
        state.DoSuperUpdate = &Bound(next, kSuperUpdate);
        state.enterState = &Bound(next, kEnterState);
        state.exitState = &Bound(next, kExitState);
        (*state.enterState)();
    }

    // Called by the owner once per tick.
    void StateUpdate() {
        EarlyGlobalSuperUpdate();
        (*state.DoSuperUpdate)();
        LateGlobalSuperUpdate();
    }

protected:
    virtual void EarlyGlobalSuperUpdate() {}
    virtual void LateGlobalSuperUpdate() {}

    void RegisterHandler(const std::string& name, std::function<void()> handler) {
        mHandlers[name] = std::move(handler);
    }
    // The handler of that name, or nothing. Asked once per state and handler root.
    virtual std::function<void()> FindHandler(const std::string& name) const {
        auto it = mHandlers.find(name);
        return it == mHandlers.end() ? std::function<void()>() : it->second;
    }

    float timeEnteredState = 0;  // game time of the latest transition, seconds

private:
    enum Root { kSuperUpdate, kEnterState, kExitState };

    const std::function<void()>& Bound(TState s, Root root) {
        static constexpr std::array<const char*, 3> kRootNames{"SuperUpdate", "EnterState", "ExitState"};
        auto& roots = _cache[s];
        auto it = roots.find(root);
        if (it == roots.end()) {
            std::function<void()> handler = FindHandler(ToString(s) + "_" + kRootNames[root]);
            if (!handler) handler = [] {};
            it = roots.emplace(root, std::move(handler)).first;
        }
        return it->second;
    }

    // The current state's handlers, in the cache (map nodes stay put); before the first
    // assignment, the empty one.
    inline static const std::function<void()> kNothing = [] {};
    struct State {
        const std::function<void()>* DoSuperUpdate = &kNothing;
        const std::function<void()>* enterState = &kNothing;
        const std::function<void()>* exitState = &kNothing;
        std::optional<TState> currentState;
    };
    State state;
    std::optional<TState> lastState;
    std::map<TState, std::map<Root, std::function<void()>>> _cache;
    std::unordered_map<std::string, std::function<void()>> mHandlers;
};

} // namespace Tansy
