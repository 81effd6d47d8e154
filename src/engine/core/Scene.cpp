#include "engine/core/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <typeinfo>
#include <unordered_set>

namespace engine {

namespace {

// The per-frame hooks each class was found to lack (Component::kLacks… bits), so that a
// component of a class already known never joins those walks. A fixed table with linear probing,
// keyed by the class's type_info: learning a class allocates nothing. When it is full, classes
// not in it are simply found out again per component.
class ClassHooks {
public:
    std::uint8_t Lacks(const std::type_info& type) const {
        for (std::size_t i = Slot(type), n = 0; n < kSlots; i = (i + 1) % kSlots, ++n) {
            if (!mSlots[i].type) return 0;
            if (*mSlots[i].type == type) return mSlots[i].lacks;
        }
        return 0;
    }
    void Note(const std::type_info& type, std::uint8_t lacks) {
        for (std::size_t i = Slot(type), n = 0; n < kSlots; i = (i + 1) % kSlots, ++n) {
            if (!mSlots[i].type) mSlots[i].type = &type;
            if (*mSlots[i].type == type) {
                mSlots[i].lacks |= lacks;
                return;
            }
        }
    }

private:
    static constexpr std::size_t kSlots = 1024;
    static std::size_t Slot(const std::type_info& type) { return type.hash_code() % kSlots; }
    struct Entry {
        const std::type_info* type = nullptr;
        std::uint8_t lacks = 0;
    };
    std::array<Entry, kSlots> mSlots{};
};

ClassHooks& KnownClassHooks() {
    static ClassHooks table;
    return table;
}

} // namespace

Scene::Scene() : mPrevious(sCurrent) { sCurrent = this; }

Scene::~Scene() {
    // Everything still alive is destroyed as at a frame's end.
    for (auto& object : mObjects)
        if (!object->mTransform.parent()) Destroy(*object);
    FlushDestroys();
    if (sCurrent == this) sCurrent = mPrevious;
}

GameObject& Scene::CreateObject(std::string name) {
    mObjects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *mObjects.back();
    object.mId = NextId();
    mObjectsById.emplace(object.mId, &object);
    return object;
}

void Scene::Register(Component& component) {
    component.mId = NextId();
    mComponents.push_back(&component);
    mToStart.push_back(&component);
    mStartPending = true;
    component.mLacksHooks = KnownClassHooks().Lacks(typeid(component));
    if (!(component.mLacksHooks & Component::kLacksUpdate)) mUpdaters.push_back(&component);
    if (!(component.mLacksHooks & Component::kLacksLateUpdate)) mLateUpdaters.push_back(&component);
    if (!(component.mLacksHooks & Component::kLacksGui)) mGuiUsers.push_back(&component);
    mComponentsById.emplace(component.mId, &component);
}

void Scene::MarkDestroying(GameObject& object) {
    if (object.mDestroying) return;
    object.mDestroying = true;
    for (auto& c : object.mComponents) c->mDestroying = true;
    for (Transform* child : object.mTransform.children()) MarkDestroying(child->gameObject());
}

void Scene::Destroy(GameObject& object) {
    if (object.mDestroying) return;
    MarkDestroying(object);
    mDestroyObjects.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.mDestroying) return;
    component.mDestroying = true;
    mDestroyComponents.push_back(&component);
}

void Scene::FlushDestroys() {
    // OnDestroy may destroy more; loop until nothing is left.
    while (!mDestroyObjects.empty() || !mDestroyComponents.empty()) {
        std::vector<Component*> components;
        std::vector<GameObject*> roots = std::move(mDestroyObjects);
        mDestroyObjects.clear();
        for (Component* c : mDestroyComponents) components.push_back(c);
        mDestroyComponents.clear();

        // Collect every object below the destroyed roots, children before parents, each once and
        // in a fixed order, so a run destroys (and frees physics bodies) the same way every time.
        std::vector<GameObject*> objects;
        std::unordered_set<GameObject*> seenObjects;
        std::function<void(GameObject&)> collect = [&](GameObject& o) {
            for (Transform* child : o.mTransform.children()) collect(child->gameObject());
            if (seenObjects.insert(&o).second) objects.push_back(&o);
        };
        for (GameObject* root : roots) collect(*root);
        for (GameObject* o : objects)
            for (auto& c : o->mComponents) components.push_back(c.get());
        std::unordered_set<Component*> seenComponents;
        std::erase_if(components, [&](Component* c) { return !seenComponents.insert(c).second; });

        for (Component* c : components) {
            RoutineScheduler::Instance().StopAll(c->mId);
            if (c->mEnabledCalled) {
                c->mEnabledCalled = false;
                c->OnDisable();
            }
            if (c->mAwoken) c->OnDestroy();
        }
        for (Component* c : components) {
            mComponentsById.erase(c->mId);
            std::erase(mComponents, c);
        }
        // Every component of this batch is marked; one pass per walk list drops them (and any
        // marked since, which are already skipped and would be dropped by the next batch).
        auto destroying = [](const Component* c) { return c->mDestroying; };
        std::erase_if(mToStart, destroying);
        std::erase_if(mUpdaters, destroying);
        std::erase_if(mLateUpdaters, destroying);
        std::erase_if(mGuiUsers, destroying);
        // Components destroyed on their own leave their object behind.
        for (Component* c : components) {
            GameObject& owner = *c->mGameObject;
            if (owner.mDestroying) continue;
            std::erase_if(owner.mComponents, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        for (GameObject* o : objects) {
            o->mTransform.DetachFromParent();
            mObjectsById.erase(o->mId);
        }
        std::erase_if(mObjects, [&](const std::unique_ptr<GameObject>& p) { return seenObjects.count(p.get()) > 0; });
    }
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    std::string_view first = nameOrPath.substr(0, nameOrPath.find('/'));
    std::string_view rest = first.size() < nameOrPath.size() ? nameOrPath.substr(first.size() + 1) : "";
    for (const auto& object : mObjects) {
        if (object->mDestroying || !object->activeInHierarchy() || object->name() != first) continue;
        if (rest.empty()) return object.get();
        if (Transform* t = object->mTransform.Find(rest); t && t->gameObject().activeInHierarchy())
            return &t->gameObject();
    }
    return nullptr;
}

Component* Scene::FindComponent(std::uint64_t instanceId) const {
    auto it = mComponentsById.find(instanceId);
    return it == mComponentsById.end() ? nullptr : it->second;
}

GameObject* Scene::FindObject(std::uint64_t instanceId) const {
    auto it = mObjectsById.find(instanceId);
    return it == mObjectsById.end() ? nullptr : it->second;
}

namespace {

// Live, enabled and on an active object: the components the frame's hooks reach.
bool Reached(const Component& c) { return !c.IsDestroying() && c.isActiveAndEnabled(); }

} // namespace

template <class Call>
void Scene::ForEachLive(const Call& call) {
    // Components added during the walk wait for the next one; destroyed ones are skipped.
    std::size_t count = mComponents.size();
    for (std::size_t i = 0; i < count && i < mComponents.size(); ++i) {
        Component* c = mComponents[i];
        if (Reached(*c)) call(*c);
    }
}

template <class Hook>
void Scene::RunHook(std::vector<Component*>& list, std::uint8_t lackBit, bool startedOnly, const Hook& hook) {
    // By index, up to the size at the start: components a hook adds wait for the next walk.
    bool dropSome = false;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        if ((startedOnly && !c->mStarted) || !Reached(*c)) continue;
        hook(*c);
        if (c->mLacksHooks & lackBit) {
            KnownClassHooks().Note(typeid(*c), lackBit);
            dropSome = true;
        }
    }
    // What was learnt of a class also drops its components that have not been reached yet
    // (inactive ones, which would otherwise be tested every frame).
    if (dropSome)
        std::erase_if(list, [lackBit](const Component* c) {
            return (c->mLacksHooks & lackBit) || (KnownClassHooks().Lacks(typeid(*c)) & lackBit);
        });
}

void Scene::StartAndUpdate() {
    // Start runs in creation order for every reached component not started yet; one that is
    // inactive stays in the list until it is first reached.
    bool startedSome = false;
    const std::size_t count = mStartPending ? mToStart.size() : 0;
    mStartPending = false;  // set again by whatever this walk's Start calls switch on
    for (std::size_t i = 0; i < count && i < mToStart.size(); ++i) {
        Component* c = mToStart[i];
        if (c->mStarted || !Reached(*c)) continue;
        c->mStarted = true;
        startedSome = true;
        c->Start();
    }
    if (startedSome) std::erase_if(mToStart, [](const Component* c) { return c->mStarted; });
    RunHook(mUpdaters, Component::kLacksUpdate, true, [](Component& c) { c.Update(); });
}

void Scene::LateUpdate() {
    RunHook(mLateUpdaters, Component::kLacksLateUpdate, true, [](Component& c) { c.LateUpdate(); });
}

void Scene::SendFocus(bool hasFocus) {
    ForEachLive([&](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Scene::SendPause(bool paused) {
    ForEachLive([&](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::SendQuit() {
    ForEachLive([](Component& c) { c.OnApplicationQuit(); });
}

void Scene::SendGUI() {
    // The overlay reaches components that have not started yet too.
    RunHook(mGuiUsers, Component::kLacksGui, false, [](Component& c) { c.OnGUI(); });
}

void Destroy(GameObject& object) { object.scene().Destroy(object); }
void Destroy(Component& component) { component.gameObject().scene().Destroy(component); }

} // namespace engine
