#pragma once

#include "engine/core/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Collider;
class GameObject;
class Transform;

// Behaviour attached to a scene object. The scene calls the lifecycle hooks in the frame order
// of the runtime: Awake when added, OnEnable/OnDisable on activation changes, Start before the
// first Update, then Update and LateUpdate every frame while active and enabled.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *mGameObject; }
    Transform& transform() const;
    const std::string& name() const;
    std::uint64_t InstanceId() const { return mId; }

    bool enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Destroy was asked for; the component still exists until the end of the frame.
    bool IsDestroying() const { return mDestroying; }
    // "name (TypeName)", as logs print a component. (Not ToString: that name belongs to the
    // enumeration helpers, which a member would hide inside every component.)
    std::string TextForm() const;

    // Routines hosted by this component end when it is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(RoutineHandle handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

    // A small classification that a system works out once per component and keeps here, so a
    // walk it makes every frame needs no type tests (the interface's canvas walk keeps the role
    // a component plays in it). 0 until a system sets it; one system owns it.
    std::uint8_t cachedKind() const { return mCachedKind; }
    void SetCachedKind(std::uint8_t kind) const { mCachedKind = kind; }

private:
    friend class GameObject;
    friend class Scene;

    // The hooks the scene calls every frame. Their default bodies note that the class has none,
    // and the scene then stops calling them for this component. They are private so that no
    // override can call the default (which would make the note wrong); overrides may be public.
    virtual void Update() { mLacksHooks |= kLacksUpdate; }
    virtual void LateUpdate() { mLacksHooks |= kLacksLateUpdate; }
    // Developer overlay pass.
    virtual void OnGUI() { mLacksHooks |= kLacksGui; }
    static constexpr std::uint8_t kLacksUpdate = 1, kLacksLateUpdate = 2, kLacksGui = 4;

    GameObject* mGameObject = nullptr;
    std::uint64_t mId = 0;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mEnabledCalled = false;  // OnEnable ran and OnDisable has not
    bool mDestroying = false;
    std::uint8_t mLacksHooks = 0;  // kLacks… bits: per-frame hooks the class leaves out
    mutable std::uint8_t mCachedKind = 0;
};

} // namespace engine
