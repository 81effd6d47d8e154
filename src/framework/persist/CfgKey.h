#pragma once

#include "framework/persist/ChangeEvent.h"

#include <string>
#include <utility>

namespace Tansy {

// The part of every persistent key that does not depend on the value type: the entry name and
// its registration.
class CfgKeyBase {
public:
    CfgKeyBase(const CfgKeyBase&) = delete;
    CfgKeyBase& operator=(const CfgKeyBase&) = delete;

    // The preferences entry name, used unchanged; empty for a transient key.
    const std::string& Key() const { return _key; }
    // True exactly when the key has a name, so its value lives in the preferences store.
    bool IsPersistent() const { return _mIsPersistent; }

    // Deletes the store entry and frees the name, so a key of that name can be created again
    // without the duplicate-name error. The value in memory stays as it is.
    void ClearData();

protected:
    // A transient key: no name, not registered, never stored.
    CfgKeyBase() = default;
    // Registers the name (a taken name logs "CfgKey has existed <name>!" and the key is made
    // all the same, bound to the same entry). An empty name makes a transient key.
    explicit CfgKeyBase(std::string key);
    ~CfgKeyBase() = default;

private:
    std::string _key;
    bool _mIsPersistent = false;
};

// A typed value bound to one entry of the preferences store (engine::PlayerPrefs). The value is
// loaded when the key is created and written into the store on every assignment, so memory and
// store always agree; flushing the store to the device is the data manager's job.
//
// The concrete subclasses fix the stored form through SaveVal/LoadVal and load the value at the
// end of their constructor (a base constructor cannot reach the override). A class deriving
// from one of them with yet another stored form calls LoadStoredVal() in its own constructor.
//
// Main thread only. Keys are identities (listeners hold on to their events), so they are
// neither copied nor moved.
template <class T>
class CfgKey : public CfgKeyBase {
public:
    // (new value, old value), after the store write; both are equal when the value was
    // assigned unchanged, since every assignment notifies.
    ChangeEvent<const T&, const T&> OnChange;
    // Raised right after OnChange.
    ChangeEvent<> OnChange0;

    // A transient key: starts at `defaultValue`, never touches the store, still notifies.
    explicit CfgKey(T defaultValue) : _val(std::move(defaultValue)) {}
    // Holds `defaultValue` until the subclass constructor loads the stored value.
    CfgKey(std::string key, T defaultValue) : CfgKeyBase(std::move(key)), _val(std::move(defaultValue)) {}
    virtual ~CfgKey() = default;

    const T& Val() const { return _val; }
    // For changing a list in place: neither stored nor notified until the owner calls Save().
    T& MutableVal() { return _val; }

    // Writes the store (when persistent), then takes the value and raises OnChange(new, old)
    // and OnChange0(). No equality test: an unchanged value writes and notifies again.
    void SetVal(T value) {
        if (IsPersistent()) SaveVal(Key(), value);
        T old = std::move(_val);
        _val = std::move(value);
        if (!OnChange.Empty()) {
            // A listener may assign the key again; the others still get this change's values.
            const T current = _val;
            OnChange.Raise(current, old);
        }
        OnChange0.Raise();
    }

    // Stored form of a value; the base stores nothing.
    virtual void SaveVal(const std::string& key, const T& val) {
        (void)key;
        (void)val;
    }
    // Value of the stored entry, `defaultVal` when there is none; the base always answers
    // `defaultVal`.
    virtual T LoadVal(const std::string& key, const T& defaultVal) {
        (void)key;
        return defaultVal;
    }
    // Writes the current value again. Owners of list keys call it after changing the list in
    // place, which the key cannot see.
    virtual void Save() {
        if (IsPersistent()) SaveVal(Key(), _val);
    }

protected:
    // Replaces the default with the stored value (through the LoadVal override of the class
    // being constructed). Does nothing for a transient key.
    void LoadStoredVal() {
        if (IsPersistent()) _val = LoadVal(Key(), _val);
    }
private:
    T _val;
};

} // namespace Tansy
