/*
 * Holds one typed value with a default and tells subscribers when it changes. Setters end in
 * Trigger, which calls immediate subscribers on the spot and queues one call for the others.
 * Subscribers are compared by callback pointer; untyped ones are wrapped in a typed callback, and
 * `callbacks` remembers which wrapper belongs to which action so it can be removed or silenced
 * later.
 */
#pragma once

#include "framework/data/GenericData.h"
#include "framework/sim/Simulation.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace Tansy {

// A data asset of one value of type T. Immediate subscribers hear a change at once; the others
// through the scheduled queue on its next tick, each change with the value it had then.
template <class T>
class Data : public GenericData {
public:
    using Callback = std::function<void(const T&)>;

    Data() = default;
    // Members are initialised in the order they are declared, so defaultValue must stay declared
    // before _value: it copies the argument before the move empties it.
    explicit Data(T defaultVal) : defaultValue(defaultVal), _value(std::move(defaultVal)) {}

    const T& Value() const { return _value; }
    void SetValue(const T& value) { SetValue(value, nullptr); }

    // Typed subscribers are identified by the shared callback object.
    void SubscribeImmediate(std::shared_ptr<const Callback> action, bool invokeActionOnSubscribe) {
        subscribersImmediate.push_back(action);
        if (invokeActionOnSubscribe) (*action)(_value);
    }
    void Subscribe(std::shared_ptr<const Callback> action, bool invokeActionOnSubscribe) {
        subscribers.push_back(action);
        // This first call is made at once, even though later changes reach the subscriber through
        // the queue.
        if (invokeActionOnSubscribe) (*action)(_value);
    }
    // Removes every entry of the action from both lists. A delivery already queued carries its own
    // list and still calls it.
    void Unsubscribe(const std::shared_ptr<const Callback>& action) {
        std::erase(subscribersImmediate, action);
        std::erase(subscribers, action);
    }

    bool SubscribeImmediate(const UntypedCallback& action, bool invokeActionOnSubscribe) override {
        // Null means an empty action or one already subscribed in either list, so an untyped
        // action is held at most once.
        auto wrapper = Wrap(action);
        if (!wrapper) return false;
        SubscribeImmediate(wrapper, invokeActionOnSubscribe);
        return true;
    }
    bool Subscribe(const UntypedCallback& action, bool invokeActionOnSubscribe) override {
        auto wrapper = Wrap(action);
        if (!wrapper) return false;
        Subscribe(wrapper, invokeActionOnSubscribe);
        return true;
    }
    void Unsubscribe(const UntypedCallback& action) override {
        auto it = callbacks.find(action);
        if (it == callbacks.end()) return;
        // Must come before the erase, since `it->second` is passed by reference and dies with the
        // map entry.
        Unsubscribe(it->second);
        callbacks.erase(it);
    }

    std::any GetValue() const override { return _value; }
    void SetValue(const std::any& obj) override { SetValueSilent(obj, nullptr); }
    void SetValueSilent(const std::any& obj, const UntypedCallback& silentSubscriber) override {
        // The held type must be exactly T: an int given to a FloatData is ignored without a
        // report.
        if (const T* value = std::any_cast<T>(&obj)) SetValue(*value, silentSubscriber);
    }
    void SetCurrentValueAsDefault() override { defaultValue = _value; }
    // Subscribers are not told; TriggerUpdate announces the current value, changed or not.
    void SetDefaultValueAsValue() override { _value = defaultValue; }
    std::type_index GetValueType() const override { return typeid(T); }
    void TriggerUpdate() override { Trigger(_value, nullptr); }

    // Stores the value; subscribers hear of it only when it differs from the old one.
    virtual void SetValue(const T& value, const UntypedCallback& silentSubscriber) {
        // A float NaN is unequal to itself, so setting it triggers every time.
        bool changed = !(_value == value);
        _value = value;
        if (changed) Trigger(value, silentSubscriber);
    }

    // Called once when the asset is first enabled: on quit the value returns to its default.
    void OnEnable(std::vector<std::function<void()>>& onQuit) {
        if (initialized) return;
        initialized = true;
        // The stored function keeps `this`, so the asset must still exist when it runs.
        onQuit.push_back([this] { _value = defaultValue; });
    }

    T defaultValue{};

protected:
    virtual void Trigger(const T& value, const UntypedCallback& silentSubscriber) {
        std::shared_ptr<const Callback> silent;
        // An action that was never subscribed finds no wrapper, and then nobody is left out.
        if (silentSubscriber) {
            auto it = callbacks.find(silentSubscriber);
            if (it != callbacks.end()) silent = it->second;
        }
        if (silent) {
            auto copy = subscribersImmediate;
            for (const auto& s : copy)
                if (s != silent) (*s)(value);
        } else {
            for (const auto& s : subscribersImmediate) (*s)(value);
        }

        // The receivers are fixed now, so someone who subscribes before the tick does not hear of
        // this change.
        std::vector<std::shared_ptr<const Callback>> later;
        for (const auto& s : subscribers)
            if (s != silent) later.push_back(s);
        // One pending delivery per trigger, in a free slot (the table grows when all are taken).
        auto slot = std::find(actions.begin(), actions.end(), false);
        if (slot == actions.end()) {
            actions.push_back(false);
            // Growing the vector invalidates its iterators, so the new slot is found again from
            // the end.
            slot = actions.end() - 1;
        }
        *slot = true;
        // The queued call keeps an index because the table may grow before it runs.
        std::size_t index = static_cast<std::size_t>(slot - actions.begin());
        // The value is copied, so two changes before the tick make two deliveries, each with its
        // own value.
        Simulation::ScheduleCall(0).Action = [this, later = std::move(later), value, index] {
            for (const auto& s : later) (*s)(value);
            // Freed only after the callbacks, so a change made inside one of them takes another
            // slot.
            actions[index] = false;
        };
    }

    T _value{};
    bool initialized = false;
    std::vector<std::shared_ptr<const Callback>> subscribersImmediate;
    std::vector<std::shared_ptr<const Callback>> subscribers;
    std::map<UntypedCallback, std::shared_ptr<const Callback>> callbacks;
    std::vector<bool> actions = std::vector<bool>(10, false);  // pending-delivery slots

private:
    // Also records the wrapper in `callbacks`, so a caller that gets one must add it to a list.
    std::shared_ptr<const Callback> Wrap(const UntypedCallback& action) {
        if (!action || callbacks.count(action)) return nullptr;
        auto wrapper = std::make_shared<const Callback>([action](const T& v) { (*action)(std::any(v)); });
        callbacks.emplace(action, wrapper);
        return wrapper;
    }
};

class IntData : public Data<int> {
public:
    using Data<int>::Data;
};

class FloatData : public Data<float> {
public:
    using Data<float>::Data;
};

} // namespace Tansy
