#pragma once

#include "engine/core/Component.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

class btCollisionObject;

namespace engine {

class Collider;
class Rigidbody;
class Scene;

// Every layer bit set: a mask that hits all layers.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr int kLayerCount = 32;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0};
    glm::vec3 normal{0};  // unit, facing the ray's origin side
    float distance = 0;   // world units from the ray's origin

    // The body the hit collider belongs to, or null for a static collider.
    Rigidbody* rigidbody() const;
};

// Milliseconds spent in each part of the last step. `simulate` is Bullet's own step (collision
// and solver, including the engine's contact callback); the rest is the engine's layer on top.
struct PhysicsProfile {
    double syncIn = 0;     // kinematic poses and moved transforms into Bullet
    double simulate = 0;   // btDiscreteDynamicsWorld::stepSimulation
    double triggers = 0;   // reading the manifolds for trigger overlaps
    double syncOut = 0;    // dynamic poses back into the transforms
    double dispatch = 0;   // OnTriggerEnter/Stay/Exit calls
    double total = 0;
    int bodies = 0;
    int manifolds = 0;
    int contacts = 0;      // contact points in all manifolds after the step: the solver's work
    int triggerPairs = 0;  // trigger/other pairs inside after the step
};

// The Bullet world of one scene. It lives on a hidden object of that scene (created by the first
// collider or body that needs it), so it is destroyed with the scene; colliders and bodies that
// outlive it are detached and fall back to doing nothing.
//
// A step, of a fixed 0.02 s from the frame's accumulator: kinematic bodies take their pose from
// their transforms and bodies whose transform code moved teleport there; Bullet steps once;
// dynamic bodies write their pose back to their transforms; then trigger enter/stay/exit reach
// the components of both objects. Deterministic for the same binary and the same scene.
class PhysicsWorld : public Component {
public:
    // The scene's world, created on first use.
    static PhysicsWorld& ForScene(Scene& scene);
    // The scene's world if it has one.
    static PhysicsWorld* Find(const Scene& scene);

    PhysicsWorld();
    ~PhysicsWorld() override;

    // One step of `dt` seconds, then the trigger notifications. Not re-entrant: a component
    // called from the notifications must not step the world.
    void Step(float dt);
    std::uint64_t stepCount() const { return mStepCount; }

    glm::vec3 gravity() const { return mGravity; }
    void SetGravity(const glm::vec3& gravity);

    // Which layer pairs collide (symmetric; all pairs by default). Changing it re-filters the
    // pairs already found.
    bool GetLayerCollision(int layerA, int layerB) const;
    void SetLayerCollision(int layerA, int layerB, bool collide);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true) { SetLayerCollision(layerA, layerB, !ignore); }
    // Row `layer`: bit b set when `layer` collides with layer b.
    std::uint32_t LayerCollisionMask(int layer) const { return mLayerMasks[layer & 31]; }
    void SetCollisionMatrix(const std::array<std::uint32_t, kLayerCount>& rows);

    // The closest collider hit by a ray from `origin` along `direction` (need not be unit) within
    // `maxDistance`, on a layer of `layerMask`. Trigger volumes are skipped unless `hitTriggers`.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
                 std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);

    const PhysicsProfile& profile() const { return mProfile; }
    int bodyCount() const { return static_cast<int>(mBodies.size()); }
    int colliderCount() const { return static_cast<int>(mStandalone.size()); }

    void Awake() override;
    void OnDestroy() override;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Bullet;

    enum class Phase : std::uint8_t { Enter, Stay, Exit };
    struct TriggerPair {
        Collider* trigger;
        Collider* other;
        bool insideNow;
        bool insideBefore;
    };
    struct TriggerEvent {
        Collider* trigger;
        Collider* other;
        Phase phase;
    };

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddStandalone(Collider& collider);
    void RemoveStandalone(Collider& collider);
    // Into and out of Bullet's world with the layer's filter; trigger state is untouched, so a
    // body can be re-linked (new flags, layer or shape) and stay inside its triggers.
    void Link(btCollisionObject& object, int layer);
    void Unlink(btCollisionObject& object);
    // A pose set from code: the broadphase learns of it before the next ray.
    void BodyMoved(btCollisionObject& object);
    void RelinkAll();
    // Drops trigger state that names the collider, without exit notifications.
    void Forget(Collider& collider);
    void SyncIn();
    // A trigger pair found overlapping this step.
    void NoteInside(const btCollisionObject& a, const btCollisionObject& b);
    void ReadTriggers();
    void SyncOut();
    void Dispatch();
    void Deliver(Collider& self, Collider& other, Phase phase);
    void Shutdown();

    std::unique_ptr<Bullet> mBullet;
    std::vector<Rigidbody*> mBodies;       // in the world, in the order added
    std::vector<Collider*> mStandalone;    // colliders without a body (static, triggers)
    std::vector<TriggerPair> mPairs;
    std::vector<TriggerEvent> mEvents;     // this step's notifications, walked after the step
    std::array<std::uint32_t, kLayerCount> mLayerMasks;
    glm::vec3 mGravity{0, -9.81f, 0};
    PhysicsProfile mProfile;
    std::uint64_t mStepCount = 0;
    bool mStepping = false;
    bool mAabbsStale = false;
    bool mShutDown = false;
};

} // namespace engine
