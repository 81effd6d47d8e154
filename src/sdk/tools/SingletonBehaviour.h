#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

// The SDK tools' scene-component singleton: found or created on the first read of Instance();
// a second T is destroyed with a warning when it is created.
template <class T>
class SingletonBehaviour : public engine::Component {
public:
    static T* Instance() {
        if (T* held = sHeld.Get(); held && !held->IsDestroying()) return held;
        engine::Scene* scene = engine::Scene::Current();
        if (!scene) return nullptr;
        if (T* found = scene->FindObjectOfType<T>()) {
            sHeld = found;
            return found;
        }
        engine::GameObject& object = scene->CreateObject(engine::ShortTypeNameOf<T>());
        T& created = object.AddComponent<T>();
        if (T* held = sHeld.Get(); held && !held->IsDestroying()) return held;
        sHeld = &created;
        return &created;
    }

protected:
    void Awake() override {
        if (Instance() == this) return;
        engine::Destroy(this->gameObject());
        engine::Log::Warning("has instance destory " + engine::ShortTypeNameOf<T>());
    }

private:
    static inline engine::Handle<T> sHeld;
};
