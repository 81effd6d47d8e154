#pragma once

#include <algorithm>
#include <vector>

namespace Tansy {

// Something recomputed when what it observes changes.
class Observer {
public:
    virtual ~Observer() = default;
    virtual void ReCompute() = 0;
};

// A plain list of observers that its owner notifies by hand. Observers are borrowed; one that
// dies unregisters first. Registering or unregistering during Notify() is not supported.
class Subject {
public:
    virtual ~Subject() = default;

    void Register(Observer* observer) { mObservers.push_back(observer); }
    // Removes the first occurrence only: an observer registered twice stays once.
    void UnRegister(Observer* observer) {
        auto it = std::find(mObservers.begin(), mObservers.end(), observer);
        if (it != mObservers.end()) mObservers.erase(it);
    }
    void Notify() {
        for (Observer* observer : mObservers) observer->ReCompute();
    }
    std::size_t ObserverCount() const { return mObservers.size(); }

protected:
    std::vector<Observer*> mObservers;
};

} // namespace Tansy
