#pragma once

#include "engine/core/GameObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Owns every scene object. Destroy is deferred to the frame's destroy point, so objects and
// components stay valid for the rest of the frame in which they were destroyed.
class Scene {
public:
    // The scene created last becomes the current one, where GameObject::Create puts objects.
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    static Scene* Current() { return sCurrent; }

    GameObject& CreateObject(std::string name);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Frees what Destroy asked for (OnDisable, OnDestroy, then the memory).
    void FlushDestroys();

    // The first live component of type T on an object active in the hierarchy.
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : mComponents)
            if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroying() && c->gameObject().activeInHierarchy())
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (Component* c : mComponents)
            if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroying() && c->gameObject().activeInHierarchy())
                found.push_back(t);
        return found;
    }
    // A root object (or any active object) by name, or a path of names from a root.
    GameObject* Find(std::string_view nameOrPath) const;
    Component* FindComponent(std::uint64_t instanceId) const;
    GameObject* FindObject(std::uint64_t instanceId) const;

    std::size_t ObjectCount() const { return mObjects.size(); }
    std::size_t ComponentCount() const { return mComponents.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return mObjects; }

    // Frame phases, called by the runtime in its order.
    void StartAndUpdate();
    void LateUpdate();
    void SendFocus(bool hasFocus);
    void SendPause(bool paused);
    void SendQuit();
    void SendGUI();

private:
    friend class GameObject;
    friend class Component;

    // Ids are unique over the whole run, so a handle never resolves to a later scene's object.
    static std::uint64_t NextId() { return sNextId++; }
    void Register(Component& component);
    template <class Call>
    void ForEachLive(const Call& call);
    // Calls `hook` on the reached components of `list` (a per-frame hook's callers, in creation
    // order; only started ones when `startedOnly`), then drops those whose class turned out to
    // lack the hook.
    template <class Hook>
    void RunHook(std::vector<Component*>& list, std::uint8_t lackBit, bool startedOnly, const Hook& hook);
    void MarkDestroying(GameObject& object);

    static inline Scene* sCurrent = nullptr;
    Scene* mPrevious = nullptr;
    std::vector<std::unique_ptr<GameObject>> mObjects;
    std::vector<Component*> mComponents;  // in creation order; the update order
    // The walks of every frame, each in creation order: components not started yet, and those
    // whose class may have Update, LateUpdate or OnGUI (a class without one leaves its list
    // after the first call). A steady frame so walks a few dozen components, not every one.
    std::vector<Component*> mToStart;
    // Something may have become startable since the last Start walk: a component was added,
    // enabled, or its object became active. Without that the walk would find nothing to start.
    bool mStartPending = false;
    std::vector<Component*> mUpdaters;
    std::vector<Component*> mLateUpdaters;
    std::vector<Component*> mGuiUsers;
    std::unordered_map<std::uint64_t, Component*> mComponentsById;
    std::unordered_map<std::uint64_t, GameObject*> mObjectsById;
    std::vector<GameObject*> mDestroyObjects;
    std::vector<Component*> mDestroyComponents;
    static inline std::uint64_t sNextId = 1;
};

// Weak reference to a component: Get() is null once the component has been destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* component) : mId(component ? component->InstanceId() : 0) {}
    T* Get() const {
        Scene* scene = Scene::Current();
        if (!scene || mId == 0) return nullptr;
        return static_cast<T*>(scene->FindComponent(mId));
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    std::uint64_t id() const { return mId; }

private:
    std::uint64_t mId = 0;
};

// Deferred destruction, as scene code asks for it.
void Destroy(GameObject& object);
void Destroy(Component& component);

} // namespace engine
