#pragma once

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

#include <memory>

// Base of the logic singletons: plain objects the launcher creates in a fixed order.
class ILogicSingleton {
public:
    virtual ~ILogicSingleton() = default;
    virtual void Init() {}
};

// A logic object that exists only from its explicit Create() on. Reading it before then logs an
// error and gives null.
template <class T>
class LogicSingleton : public ILogicSingleton {
public:
    // Creates a new T (replacing any earlier one), holds it, then runs its Init().
    static T* Create() {
        Slot() = std::make_unique<T>();
        T* created = Slot().get();
        static_cast<ILogicSingleton*>(created)->Init();
        return created;
    }
    static T* Instance() {
        if (!Slot()) {
            engine::Log::Error(engine::FullTypeNameOf<T>() + " has not InitInstance!");
            return nullptr;
        }
        return Slot().get();
    }
    static bool HasInstance() { return Slot() != nullptr; }
    static void SetInstance(std::unique_ptr<T> instance) { Slot() = std::move(instance); }
    static void DestroyInstance() { Slot().reset(); }

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};
