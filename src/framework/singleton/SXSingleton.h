#pragma once

#include <memory>

// Marker base of the lazily created plain-object singletons.
class ISXSingleton {
public:
    virtual ~ISXSingleton() = default;
};

// A plain object created on the first read of Instance() and kept until DestroyInstance().
template <class T>
class SXSingleton : public ISXSingleton {
public:
    static T& Instance() {
        if (!Slot()) Slot() = std::make_unique<T>();
        return *Slot();
    }
    static bool HasInstance() { return Slot() != nullptr; }
    // The next Instance() read creates a fresh object.
    static void DestroyInstance() { Slot().reset(); }

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};
