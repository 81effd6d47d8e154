#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/events/ListenerId.h"

namespace Tansy {

// A small signal: an ordered list of listeners called with Args on every Raise().
//
// Listeners run in subscription order. Registering an identity that is already registered is
// ignored, so an object that subscribes the same function twice is called once. A raise walks
// the list as it stood when the raise began: a listener may subscribe or unsubscribe (itself or
// others) while being called; one removed that way is still called in this raise, one added is
// not. A listener that throws ends the raise; nothing is caught here.
template <class... Args>
class ChangeEvent {
public:
    using Callback = std::function<void(Args...)>;

    ChangeEvent() = default;
    ChangeEvent(const ChangeEvent&) = delete;
    ChangeEvent& operator=(const ChangeEvent&) = delete;

    // Calls (object->*function)(args...) on each raise. The object is borrowed: it unsubscribes
    // before it dies.
    template <class Obj, class Fn>
        requires std::is_member_function_pointer_v<Fn>
    ListenerId Subscribe(Obj* object, Fn function) {
        const ListenerId id = ListenerId::ForMember(object, function);
        Subscribe(id, [object, function](Args... args) { std::invoke(function, object, args...); });
        return id;
    }

    // Registers `callback` under an identity the caller chose. False (and nothing changes) when
    // that identity is already registered.
    bool Subscribe(const ListenerId& id, Callback callback) {
        if (Contains(id)) return false;
        Writable().push_back({id, std::make_shared<const Callback>(std::move(callback))});
        return true;
    }

    // Registers a callback under a new identity, which is returned for unsubscribing.
    ListenerId Subscribe(Callback callback) {
        const ListenerId id = ListenerId::Unique();
        Subscribe(id, std::move(callback));
        return id;
    }

    template <class Obj, class Fn>
        requires std::is_member_function_pointer_v<Fn>
    void Unsubscribe(Obj* object, Fn function) {
        Unsubscribe(ListenerId::ForMember(object, function));
    }

    // Removing an identity that is not registered does nothing.
    void Unsubscribe(const ListenerId& id) {
        if (!Contains(id)) return;
        std::erase_if(Writable(), [&](const Listener& listener) { return listener.id == id; });
    }

    bool Contains(const ListenerId& id) const {
        return mListeners && std::any_of(mListeners->begin(), mListeners->end(),
                                         [&](const Listener& listener) { return listener.id == id; });
    }
    std::size_t Count() const { return mListeners ? mListeners->size() : 0; }
    bool Empty() const { return Count() == 0; }
    // A raise in progress keeps walking the list it started with.
    void Clear() { mListeners.reset(); }

    void Raise(Args... args) const {
        if (Empty()) return;
        // Holding the current list keeps it alive and unchanged for this walk: a change made
        // by a listener goes to a fresh copy (see Writable). So a raise costs no allocation
        // unless the list changes during it.
        const std::shared_ptr<const List> snapshot = mListeners;
        for (const Listener& listener : *snapshot) (*listener.callback)(args...);
    }

private:
    struct Listener {
        ListenerId id;
        // Shared between the list and its copies, so copying the list copies no callback.
        std::shared_ptr<const Callback> callback;
    };
    using List = std::vector<Listener>;

    // The list to change: the current one when no raise is walking it, else a copy that
    // becomes the current list (the walking raise keeps the old one).
    List& Writable() {
        if (!mListeners) {
            mListeners = std::make_shared<List>();
        } else if (mListeners.use_count() > 1) {
            mListeners = std::make_shared<List>(*mListeners);
        }
        return *mListeners;
    }

    std::shared_ptr<List> mListeners;
};

} // namespace Tansy
