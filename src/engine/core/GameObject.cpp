/*
 * Keeps a scene object's active state and drives its components' Awake, OnEnable and OnDisable
 * from it. SetActive first refreshes the cached hierarchy flag through the subtree, then
 * RunActivation calls the hooks, the object's own components before its children's. Attach and
 * Component::SetEnabled run the same hooks for a single component. Flags on each component keep
 * Awake to one call and pair each OnDisable with an earlier OnEnable.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Assert.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"


namespace engine {

GameObject& GameObject::Create(std::string name) {
    GYRELL_ASSERT(Scene::Current(), "GameObject::Create needs a current scene");
    return Scene::Current()->CreateObject(std::move(name));
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Scene* scene = Scene::Current();
    return scene ? scene->Find(nameOrPath) : nullptr;
}

GameObject::GameObject(Scene& scene, std::string name) : mScene(&scene), mName(std::move(name)), mTransform(*this) {}

// Members die in reverse order of declaration, so the components go first, while the name and
// transform still exist.
GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = mTransform.parent();
    // Trusts the parent's cached flag, so the walk must go from the top down. Under an inactive
    // parent, a child whose own flag is set still gets false.
    bool now = mActiveSelf && (!parent || parent->gameObject().mActiveInHierarchy);
    if (now == mActiveInHierarchy) return;  // nothing below can change either
    mActiveInHierarchy = now;
    if (now) mScene->mStartPending = true;
    for (Transform* child : mTransform.children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // The component itself never moves, so this reference survives an Awake that adds more
    // components and makes mComponents grow.
    Component& c = *component;
    c.mGameObject = this;
    mComponents.push_back(std::move(component));
    mScene->Register(c);
    if (!activeInHierarchy()) return;  // Awake waits for the first activation
    c.mAwoken = true;
    c.Awake();
    // Awake may have disabled or deactivated the component, or already caused OnEnable by toggling
    // the object, so everything is checked again.
    if (c.mEnabled && !c.mDestroying && activeInHierarchy() && !c.mEnabledCalled) {
        c.mEnabledCalled = true;
        c.OnEnable();
    }
}

void GameObject::SetActive(bool active) {
    if (mActiveSelf == active) return;
    // Read before the flag changes. Under an inactive parent it is false before and after, so no
    // hook runs.
    bool was = activeInHierarchy();
    mActiveSelf = active;
    // The whole subtree is current before any OnEnable/OnDisable runs.
    RefreshActiveInHierarchy();
    OnHierarchyActiveChanged(was);
}

void GameObject::OnHierarchyActiveChanged(bool wasActiveInHierarchy) {
    bool now = activeInHierarchy();
    if (now != wasActiveInHierarchy) RunActivation(now);
}

void GameObject::RunActivation(bool nowActive) {
    // Children follow unless their own flag keeps them inactive.
    for (std::size_t i = 0; i < mComponents.size(); ++i) {
        // Reached by index, since a hook may add components and reallocate the vector.
        Component& c = *mComponents[i];
        if (c.mDestroying) continue;
        if (nowActive) {
            if (!c.mAwoken) {
                c.mAwoken = true;
                c.Awake();
            }
            if (c.mEnabled && !c.mEnabledCalled && !c.mDestroying) {
                // Set before the call: an OnEnable that disables its own component then still gets
                // its OnDisable.
                c.mEnabledCalled = true;
                c.OnEnable();
            }
        } else {
            // Routines end even for a disabled component, and before OnDisable runs.
            RoutineScheduler::Instance().StopAll(c.mId);
            if (c.mEnabledCalled) {
                c.mEnabledCalled = false;
                c.OnDisable();
            }
        }
    }
    // Handlers may re-parent children: walk a snapshot. One reused buffer per nesting depth, so
    // taking a pooled object in and out of play allocates nothing once the buffers have grown.
    static std::vector<std::vector<Transform*>> snapshots;
    static std::size_t depth = 0;
    if (snapshots.size() <= depth) snapshots.resize(depth + 1);
    const std::size_t mine = depth;
    snapshots[mine].assign(mTransform.children().begin(), mTransform.children().end());
    ++depth;
    // Nested calls may resize the outer vector, so the buffer is reached by index each time and
    // not through a kept reference.
    for (std::size_t i = 0; i < snapshots[mine].size(); ++i) {
        GameObject& child = snapshots[mine][i]->gameObject();
        if (child.mActiveSelf) child.RunActivation(nowActive);
    }
    --depth;
}

// Component members that need the object.

Transform& Component::transform() const { return mGameObject->transform(); }
const std::string& Component::name() const { return mGameObject->name(); }

bool Component::isActiveAndEnabled() const { return mEnabled && mGameObject->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    mEnabled = enabled;
    if (enabled && mGameObject) mGameObject->mScene->mStartPending = true;
    // Before Awake only the flag is stored, and Attach or RunActivation reads it later. Nothing
    // here stops routines, unlike deactivating the object.
    if (!mAwoken || mDestroying) return;
    if (enabled && mGameObject->activeInHierarchy() && !mEnabledCalled) {
        mEnabledCalled = true;
        OnEnable();
    } else if (!enabled && mEnabledCalled) {
        mEnabledCalled = false;
        OnDisable();
    }
}

std::string Component::TextForm() const {
    // typeid on a polymorphic object gives the derived class, not Component.
    return mGameObject->name() + " (" + FullTypeName(typeid(*this)) + ")";
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    return RoutineScheduler::Instance().Start(std::move(routine), mId, std::move(name));
}

void Component::StopRoutine(RoutineHandle handle) { RoutineScheduler::Instance().Stop(handle); }
void Component::StopRoutine(std::string_view name) { RoutineScheduler::Instance().Stop(mId, name); }
void Component::StopAllRoutines() { RoutineScheduler::Instance().StopAll(mId); }

} // namespace engine
