#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

#include <string>

// A scene-component singleton: the instance is found in the scene or created on the first read
// of Instance(), then InitSingleton() runs once. A second T is destroyed when it is created.
// TBase lets a family put shared, non-generic behaviour between the component and the singleton.
template <class T, class TBase = engine::Component>
class SXSingletonBehaviour : public TBase {
public:
    // True when an instance is held and has not been destroyed; never creates one.
    static bool IsEnabled() {
        T* held = sHeld.Get();
        return held && !held->IsDestroying();
    }

    // The held instance, found or created on demand. Null only without a current scene.
    static T* Instance() {
        if (T* held = sHeld.Get(); held && !held->IsDestroying()) return held;
        engine::Scene* scene = engine::Scene::Current();
        if (!scene) return nullptr;
        if (T* found = scene->FindObjectOfType<T>()) return Hold(found);
        engine::GameObject& object = scene->CreateObject(engine::ShortTypeNameOf<T>());
        T& created = object.AddComponent<T>();
        // Its creation handler has normally resolved it already.
        if (T* held = sHeld.Get(); held && !held->IsDestroying()) return held;
        return Hold(&created);
    }

protected:
    // The creation handler: a component that is not the instance is a duplicate.
    void Awake() override {
        T* instance = Instance();
        if (instance == this) return;
        engine::Log::Error("SXSingletonBehaviour this:" + this->TextForm() + ", Instance:" + instance->TextForm());
        engine::Log::Error("SXSingletonBehaviour this.name:" + this->name() + ", Instance:" + instance->name());
        engine::Destroy(this->gameObject());
        engine::Log::Error("has instance destory typename:" + engine::ShortTypeNameOf<T>() + ", name:" + this->name());
    }

    virtual void InitSingleton() {}

private:
    static T* Hold(T* instance) {
        sHeld = instance;
        static_cast<SXSingletonBehaviour*>(instance)->InitSingleton();
        return instance;
    }

    static inline engine::Handle<T> sHeld;
};
