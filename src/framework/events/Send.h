#pragma once

#include <algorithm>
#include <any>
#include <concepts>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "framework/events/ListenerId.h"
#include "framework/singleton/SXSingleton.h"

// Integer messages of the message dispatcher.
enum class SendType : int {
    LoadingProgress = 1, // the loading window listens; nothing sends it
    UnlockAllView = 2,   // declared only
    FactoryChange = 3,   // the current factory changed; sent without arguments
};

// The untyped arguments of a message, read by position with std::any_cast.
using SendArgs = std::vector<std::any>;

// A message listener: a callable taking the argument array, plus the identity (target object
// and function) that makes a second registration of the same listener a no-op.
class BroadcastCallBack {
public:
    // A free function or static member function.
    BroadcastCallBack(void (*function)(const SendArgs&));

    // `method` called on `target`.
    template <class Target, class Owner>
        requires std::derived_from<Target, Owner>
    BroadcastCallBack(Target* target, void (Owner::*method)(const SendArgs&))
        : mId(Tansy::ListenerId::ForMember(target, method)),
          mInvoke([target, method](const SendArgs& objs) { (static_cast<Owner*>(target)->*method)(objs); }) {}

    template <class Target, class Owner>
        requires std::derived_from<Target, Owner>
    BroadcastCallBack(const Target* target, void (Owner::*method)(const SendArgs&) const)
        : mId(Tansy::ListenerId::ForMember(target, method)),
          mInvoke([target, method](const SendArgs& objs) {
              (static_cast<const Owner*>(target)->*method)(objs);
          }) {}

    // A callable identified by `owner` alone: one per owner and message type.
    template <class Callable>
        requires std::invocable<Callable&, const SendArgs&>
    BroadcastCallBack(const void* owner, Callable&& callable)
        : mId(Tansy::ListenerId::ForOwner(owner)), mInvoke(std::forward<Callable>(callable)) {}

    void operator()(const SendArgs& objs) const {
        if (mInvoke) mInvoke(objs);
    }
    const Tansy::ListenerId& Id() const { return mId; }
    bool IsSameListener(const BroadcastCallBack& other) const { return mId == other.mId; }

private:
    Tansy::ListenerId mId;
    std::function<void(const SendArgs&)> mInvoke;
};

// A singleton dispatcher of messages keyed by T (K is the concrete dispatcher class).
template <class T, class K>
class BaseSend : public SXSingleton<K> {
public:
    // Appends `callback` to the list of `type`, unless the same listener is already in it.
    void AddCallBack(T type, BroadcastCallBack callback) {
        auto& list = broadcastTable[type];
        const bool known = std::any_of(list.begin(), list.end(), [&](const BroadcastCallBack& entry) {
            return entry.IsSameListener(callback);
        });
        if (!known) list.push_back(std::move(callback));
    }

    // Removes the listener with this identity from the list of `type`, if present.
    void RemoveCallBack(T type, const Tansy::ListenerId& id) {
        auto list = broadcastTable.find(type);
        if (list == broadcastTable.end()) return;
        std::erase_if(list->second, [&](const BroadcastCallBack& entry) { return entry.Id() == id; });
    }

    // Calls every listener of `type` in order, working on a copy of the list: listeners added
    // meanwhile wait for the next message, listeners removed meanwhile are still called.
    // Nothing is caught; a throwing listener ends the message.
    void Dispatch(T type, const SendArgs& objs) const {
        auto list = broadcastTable.find(type);
        if (list == broadcastTable.end()) return;
        const std::vector<BroadcastCallBack> callbacks = list->second;
        for (const BroadcastCallBack& callback : callbacks) {
            callback(objs);
        }
    }

protected:
    std::map<T, std::vector<BroadcastCallBack>> broadcastTable;
};

// The game's message dispatcher: static entry points on the single instance. Main thread only.
class Send : public BaseSend<SendType, Send> {
public:
    static void RegisterMsg(SendType type, BroadcastCallBack callback);
    static void UnregisterMsg(SendType type, const BroadcastCallBack& callback);
    // Removes the callable that `owner` registered for `type`.
    static void UnregisterMsg(SendType type, const void* owner);
    static void SendMsg(SendType type, const SendArgs& objs = {});
};
