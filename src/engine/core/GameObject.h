#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

// A named object of the scene with one transform and the components it owns.
class GameObject {
public:
    // Creates an active object at the root of the current scene.
    static GameObject& Create(std::string name);
    // The first active object with that name, or the object at a path of names ("a/b/c").
    static GameObject* Find(std::string_view nameOrPath);

    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& tag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return mTag == tag; }
    int layer() const { return mLayer; }
    void SetLayer(int layer) { mLayer = layer; }
    // Hidden from the hierarchy view and never saved with a scene.
    bool hideAndDontSave() const { return mHideAndDontSave; }
    void SetHideAndDontSave(bool hide) { mHideAndDontSave = hide; }
    std::uint64_t InstanceId() const { return mId; }

    Transform& transform() { return mTransform; }
    const Transform& transform() const { return mTransform; }
    Scene& scene() const { return *mScene; }

    bool activeSelf() const { return mActiveSelf; }
    // This object's flag and every ancestor's, kept up to date by SetActive and
    // Transform::SetParent: the frame asks it of every component several times.
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool active);
    bool IsDestroying() const { return mDestroying; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) found.push_back(t);
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    // Called after the active flag of this object or an ancestor may have changed.
    void OnHierarchyActiveChanged(bool wasActiveInHierarchy);
    // Recomputes the cached activeInHierarchy of this object and, where it changed, below it.
    void RefreshActiveInHierarchy();
    void RunActivation(bool nowActive);

    Scene* mScene;
    std::string mName;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;  // a new object is an active root
    bool mDestroying = false;
    bool mHideAndDontSave = false;
    std::uint64_t mId = 0;
    Transform mTransform;
    std::vector<std::unique_ptr<Component>> mComponents;
};

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (!activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : mTransform.children())
        if (T* t = child->gameObject().GetComponentInChildren<T>()) return t;
    return nullptr;
}

} // namespace engine
