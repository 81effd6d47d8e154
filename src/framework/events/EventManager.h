#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/events/GameEvent.h"
#include "framework/events/ListenerId.h"

namespace Tansy {

// The event bus: global, keyed by the exact event class. A broadcast calls every listener
// registered for the event's own class, in registration order; listeners of base classes are
// not called. Main thread only.
//
// Three listener forms:
//   EventManager::AddListener<LGEventGameSave>(this, &DataMgr::OnGameSave);   // (target, method)
//   EventManager::AddListener<LGCoinOptChange>(&OnCoinsChanged);               // free function
//   EventManager::AddListener<LGCoinOptChange>(this, [this](const LGCoinOptChange&) { ... });
// The last form is identified by its owner alone and removed with RemoveListener<T>(owner).
//
// A broadcast calls the list as it stood when it began: a listener added during it is first
// called by the next broadcast of that class, and a listener removed during it is still called
// if it comes later in the list. Its target must therefore outlive the broadcast, which holds
// for scene objects because they are destroyed only at the end of the frame.
//
// Nothing is caught: a listener that throws ends the broadcast and the exception reaches the
// sender.
class EventManager {
public:
    EventManager() = delete;

    template <class T, class Target, class Owner>
        requires std::derived_from<T, GameEvent> && std::derived_from<Target, Owner>
    static void AddListener(Target* target, void (Owner::*method)(const T&)) {
        if (!target) return;
        AddWrapper(typeid(T), ListenerId::ForMember(target, method),
                   [target, method](const GameEvent& evt) {
                       (static_cast<Owner*>(target)->*method)(static_cast<const T&>(evt));
                   });
    }

    template <class T, class Target, class Owner>
        requires std::derived_from<T, GameEvent> && std::derived_from<Target, Owner>
    static void AddListener(const Target* target, void (Owner::*method)(const T&) const) {
        if (!target) return;
        AddWrapper(typeid(T), ListenerId::ForMember(target, method),
                   [target, method](const GameEvent& evt) {
                       (static_cast<const Owner*>(target)->*method)(static_cast<const T&>(evt));
                   });
    }

    template <class T>
        requires std::derived_from<T, GameEvent>
    static void AddListener(void (*function)(const T&)) {
        if (!function) return;
        AddWrapper(typeid(T), ListenerId::ForFunction(function), [function](const GameEvent& evt) {
            function(static_cast<const T&>(evt));
        });
    }

    // `owner` identifies the listener; while it is registered for T, further callables it
    // registers for T are ignored.
    template <class T, class Callable>
        requires std::derived_from<T, GameEvent> && std::invocable<Callable&, const T&>
    static void AddListener(const void* owner, Callable&& callable) {
        AddWrapper(typeid(T), ListenerId::ForOwner(owner),
                   [call = std::forward<Callable>(callable)](const GameEvent& evt) mutable {
                       call(static_cast<const T&>(evt));
                   });
    }

    template <class T, class Target, class Owner>
        requires std::derived_from<T, GameEvent> && std::derived_from<Target, Owner>
    static void RemoveListener(Target* target, void (Owner::*method)(const T&)) {
        RemoveWrapper(typeid(T), ListenerId::ForMember(target, method));
    }

    template <class T, class Target, class Owner>
        requires std::derived_from<T, GameEvent> && std::derived_from<Target, Owner>
    static void RemoveListener(const Target* target, void (Owner::*method)(const T&) const) {
        RemoveWrapper(typeid(T), ListenerId::ForMember(target, method));
    }

    template <class T>
        requires std::derived_from<T, GameEvent>
    static void RemoveListener(void (*function)(const T&)) {
        RemoveWrapper(typeid(T), ListenerId::ForFunction(function));
    }

    // Removes the callable that `owner` registered for T.
    template <class T>
        requires std::derived_from<T, GameEvent>
    static void RemoveListener(const void* owner) {
        RemoveWrapper(typeid(T), ListenerId::ForOwner(owner));
    }

    // Calls the listeners of the event's exact (dynamic) class; with none, does nothing.
    static void Broadcast(const GameEvent& evt);

    // Forgets every listener of every class.
    static void Clear();

    // Listeners registered for exactly T; 0 when T has no entry.
    template <class T>
    static std::size_t ListenerCount() {
        return ListenerCount(typeid(T));
    }
    static std::size_t ListenerCount(std::type_index eventClass);
    // Number of classes with at least one listener (a class whose last listener is removed
    // loses its entry).
    static std::size_t ListenedClassCount();

private:
    // Receives the event as a GameEvent and calls the listener with it as the listener's class.
    using Wrapper = std::function<void(const GameEvent&)>;
    using LookupKey = std::pair<std::type_index, ListenerId>;

    struct Registry {
        // Per event class, the wrappers in registration order. Borrowed from s_EventLookups.
        std::unordered_map<std::type_index, std::vector<Wrapper*>> s_Events;
        // Owner of every registered wrapper, by (event class, listener).
        std::map<LookupKey, std::unique_ptr<Wrapper>> s_EventLookups;
        // Wrappers removed while a broadcast runs; a running broadcast may still call them, so
        // they are freed when the outermost broadcast ends.
        std::vector<std::unique_ptr<Wrapper>> mRetired;
        int mBroadcastDepth = 0;
        // One snapshot buffer per nesting depth, kept between broadcasts, so a broadcast in
        // the steady state copies its list without allocating.
        std::vector<std::vector<Wrapper*>> mSnapshots;
    };

    class BroadcastScope;

    static Registry& State();
    static void AddWrapper(std::type_index eventClass, const ListenerId& id, Wrapper wrapper);
    static void RemoveWrapper(std::type_index eventClass, const ListenerId& id);
    static void Retire(std::unique_ptr<Wrapper> wrapper);
};

} // namespace Tansy
