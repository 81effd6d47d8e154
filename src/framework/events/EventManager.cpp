#include "framework/events/EventManager.h"

#include <algorithm>
#include <typeinfo>

namespace Tansy {

// Marks a broadcast as running for as long as it lives, also when a listener throws, and frees
// the wrappers removed meanwhile once the outermost broadcast is over.
class EventManager::BroadcastScope {
public:
    explicit BroadcastScope(Registry& state) : mState(state) { ++mState.mBroadcastDepth; }
    ~BroadcastScope() {
        if (--mState.mBroadcastDepth == 0) {
            // Moved out first: destroying a callable may run code that touches the bus.
            auto retired = std::move(mState.mRetired);
            mState.mRetired.clear();
        }
    }
    BroadcastScope(const BroadcastScope&) = delete;
    BroadcastScope& operator=(const BroadcastScope&) = delete;

private:
    Registry& mState;
};

EventManager::Registry& EventManager::State() {
    // Created on first use, so listeners registered during static initialisation are kept.
    static Registry registry;
    return registry;
}

void EventManager::AddWrapper(std::type_index eventClass, const ListenerId& id, Wrapper wrapper) {
    Registry& state = State();
    auto [lookup, inserted] = state.s_EventLookups.try_emplace(LookupKey(eventClass, id));
    if (!inserted) return; // the same listener again: ignored
    lookup->second = std::make_unique<Wrapper>(std::move(wrapper));
    state.s_Events[eventClass].push_back(lookup->second.get());
}

void EventManager::RemoveWrapper(std::type_index eventClass, const ListenerId& id) {
    Registry& state = State();
    auto lookup = state.s_EventLookups.find(LookupKey(eventClass, id));
    if (lookup == state.s_EventLookups.end()) return;

    auto list = state.s_Events.find(eventClass);
    if (list != state.s_Events.end()) {
        auto& wrappers = list->second;
        wrappers.erase(std::remove(wrappers.begin(), wrappers.end(), lookup->second.get()),
                       wrappers.end());
        if (wrappers.empty()) state.s_Events.erase(list);
    }
    std::unique_ptr<Wrapper> wrapper = std::move(lookup->second);
    state.s_EventLookups.erase(lookup);
    Retire(std::move(wrapper));
}

void EventManager::Retire(std::unique_ptr<Wrapper> wrapper) {
    Registry& state = State();
    if (state.mBroadcastDepth > 0) {
        state.mRetired.push_back(std::move(wrapper));
    }
    // Otherwise nothing can still call it and it is freed here.
}

void EventManager::Broadcast(const GameEvent& evt) {
    Registry& state = State();
    auto list = state.s_Events.find(typeid(evt));
    if (list == state.s_Events.end()) return;

    // The list as it stood when the broadcast began; the wrappers stay alive until the
    // outermost broadcast ends even if their listeners are removed meanwhile.
    const std::size_t depth = static_cast<std::size_t>(state.mBroadcastDepth);
    if (state.mSnapshots.size() <= depth) state.mSnapshots.resize(depth + 1);
    state.mSnapshots[depth].assign(list->second.begin(), list->second.end());
    BroadcastScope scope(state);
    // Indexed, not iterated: a nested broadcast may grow mSnapshots and move the buffers.
    const std::size_t count = state.mSnapshots[depth].size();
    for (std::size_t i = 0; i < count; ++i) (*state.mSnapshots[depth][i])(evt);
}

void EventManager::Clear() {
    Registry& state = State();
    state.s_Events.clear();
    auto lookups = std::move(state.s_EventLookups);
    state.s_EventLookups.clear();
    for (auto& [key, wrapper] : lookups) {
        Retire(std::move(wrapper));
    }
}

std::size_t EventManager::ListenerCount(std::type_index eventClass) {
    const Registry& state = State();
    auto list = state.s_Events.find(eventClass);
    return list == state.s_Events.end() ? 0 : list->second.size();
}

std::size_t EventManager::ListenedClassCount() {
    return State().s_Events.size();
}

} // namespace Tansy
