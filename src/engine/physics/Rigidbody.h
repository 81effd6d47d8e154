#pragma once

#include "engine/core/Component.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // mass · units/s², applied over the next step
    Acceleration,    // units/s², over the next step, whatever the mass
    Impulse,         // mass · units/s, at once
    VelocityChange,  // units/s, at once, whatever the mass
};

// A rigid body moved by the physics world, its shape the collider on the same object. Dynamic
// bodies write their pose to the transform after each step; kinematic ones take theirs from the
// transform before each step; moving the transform of a dynamic body from code teleports it.
// Switching between the two keeps the body where its transform is and leaves it awake.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Kilograms; above zero.
    float mass() const { return mMass; }
    void SetMass(float mass);
    // Linear and angular drag, per second: each fixed step scales the velocity by 1 / (1 + drag · dt).
    float drag() const { return mDrag; }
    void SetDrag(float drag);
    float angularDrag() const { return mAngularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return mUseGravity; }
    void SetUseGravity(bool use);

    bool isKinematic() const { return mKinematic; }
    void SetIsKinematic(bool kinematic);

    // Units per second and radians per second, world space.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    // Wakes the body.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    // The body's pose. Setting it teleports the body and moves the transform with it.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& rotation);
    // Kinematic bodies: moves the transform, and over the next step the body travels there with
    // the matching velocity, pushing dynamic bodies in its way (setting the transform teleports).
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    // A dynamic body slower than the thresholds for 2 s falls asleep until something touches
    // it or code wakes it (velocity, forces and poses set from code wake it). Units/s, rad/s.
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();
    void SetSleepThreshold(float linear, float angular);
    // Never falling asleep.
    bool sleepEnabled() const { return mSleepEnabled; }
    void SetSleepEnabled(bool enabled);

    // The collider that is this body's shape, null until there is one.
    Collider* collider() const { return mCollider; }
    bool IsInWorld() const { return mWorld != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    // Takes the collider on as this body's shape; drops it.
    void AttachCollider(Collider& collider);
    void DetachCollider(Collider& collider);
    void JoinWorld();
    void LeaveWorld();
    // Mass, inertia, flags, damping and activation for the current settings and shape.
    void ApplySettings();
    void ApplyActivation();
    // Puts the body at its transform's pose and remembers that pose.
    void PlaceAtTransform();
    int KindBits() const;

    std::unique_ptr<btRigidBody> mBody;
    Collider* mCollider = nullptr;
    PhysicsWorld* mWorld = nullptr;  // set while the body is in a world
    glm::vec3 mSyncedPosition{0};    // transform pose last written to or read from Bullet
    glm::quat mSyncedRotation{1, 0, 0, 0};
    glm::vec3 mLocalScale{1};
    int mIndex = -1;                 // in the world's body list
    int mLayer = 0;
    float mMass = 1;
    float mDrag = 0;
    float mAngularDrag = 0.05f;
    float mSleepLinear = 0.05f;
    float mSleepAngular = 0.05f;
    bool mUseGravity = true;
    bool mKinematic = false;
    bool mSleepEnabled = true;
    bool mMoveRequested = false;     // the next pose comes from MovePosition/MoveRotation
    bool mEnabledHere = false;       // OnEnable ran and OnDisable has not
};

} // namespace engine
