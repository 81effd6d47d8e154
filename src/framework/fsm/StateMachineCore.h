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
        // The old state's exit handler already sees the new state as current.
        std::function<void()> exit = state.exitState;
        exit();
        state.DoSuperUpdate = Bound(next, kSuperUpdate);
        state.enterState = Bound(next, kEnterState);
        state.exitState = Bound(next, kExitState);
        std::function<void()> enter = state.enterState;
        enter();
    }

    // Called by the owner once per tick.
    void StateUpdate() {
        EarlyGlobalSuperUpdate();
        std::function<void()> update = state.DoSuperUpdate;
        update();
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

    struct State {
        std::function<void()> DoSuperUpdate = [] {};
        std::function<void()> enterState = [] {};
        std::function<void()> exitState = [] {};
        std::optional<TState> currentState;
    };
    State state;
    std::optional<TState> lastState;
    std::map<TState, std::map<Root, std::function<void()>>> _cache;
    std::unordered_map<std::string, std::function<void()>> mHandlers;
};

} // namespace Tansy
