#pragma once

#include <memory>

// Marker base of the SDK tools' plain singletons.
class ISingleton {
public:
    virtual ~ISingleton() = default;
};

// A plain object created on the first read of Instance().
template <class T>
class Singleton : public ISingleton {
public:
    static T& Instance() {
        if (!Slot()) Slot() = std::make_unique<T>();
        return *Slot();
    }
    // Tests start from a fresh instance.
    static void ResetForTests() { Slot().reset(); }

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};
