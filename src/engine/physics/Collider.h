#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A collision shape on a scene object. With a Rigidbody on the same object the collider is that
// body's shape (one collider per body); without one it is a static collider, or a trigger volume,
// that follows its transform when code moves it. Sizes are in the object's local units and
// scale with the transform's lossy scale.
class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports overlaps (OnTriggerEnter/Stay/Exit) and never pushes anything.
    bool isTrigger() const { return mIsTrigger; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape from the object's origin, in local units.
    const glm::vec3& center() const { return mCenter; }
    void SetCenter(const glm::vec3& center);
    // Surface response; the friction of a contact is the product of both colliders' values.
    float friction() const { return mFriction; }
    void SetFriction(float friction);
    float restitution() const { return mRestitution; }
    void SetRestitution(float restitution);

    // The body this collider is the shape of, or null for a static collider or trigger.
    Rigidbody* attachedRigidbody() const { return mBody; }
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider();
    // The shape for the given lossy scale, its origin at the collider's centre.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
    // Swept-sphere radius for continuous collision detection, in world units (0: none).
    virtual float CcdRadius(const glm::vec3& scale) const = 0;
    // Static-only shapes (triangle meshes) cannot be the shape of a dynamic body.
    virtual bool CanBeDynamic() const { return true; }
    // Rebuilds the shape after a size change.
    void ShapeChanged();
    // Frees the shape now; for derived colliders whose shape points into their own members.
    void DestroyShape();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    // The shape the body or collision object uses: mShape, or a compound holding it off-centre.
    btCollisionShape* UsedShape() const;
    void BuildShape();
    void ApplyMaterial(btCollisionObject& object) const;
    // The collision object of a standalone collider, (re)made for its shape, kind and pose.
    btCollisionObject& StandaloneObject();
    // Joins the scene's world (as a body's shape or standalone), and leaves it.
    void Register();
    void Unregister();

    std::unique_ptr<btCollisionShape> mShape;
    std::unique_ptr<btCompoundShape> mCompound;  // only when mCenter is not zero
    std::unique_ptr<btCollisionObject> mObject;   // only for a standalone collider
    PhysicsWorld* mWorld = nullptr;               // set while in a world as a standalone collider
    Rigidbody* mBody = nullptr;
    glm::vec3 mCenter{0};
    glm::vec3 mScale{1};            // the lossy scale the shape was built for
    glm::vec3 mLocalScale{1};       // the transform's local scale then, to notice changes
    glm::vec3 mSyncedPosition{0};   // transform pose last written to or read from Bullet
    glm::quat mSyncedRotation{1, 0, 0, 0};
    std::uint32_t mSyncedVersion = 0;  // the transform's pose version then; 0 before any sync
    int mIndex = -1;                // in the world's standalone list
    int mLayer = 0;                 // the layer the filter was built for
    float mFriction = 0.5f;
    float mRestitution = 0;
    bool mIsTrigger = false;
    bool mRegistered = false;       // OnEnable ran and OnDisable has not
};

// A sphere of `radius` local units (scaled by the largest axis of the lossy scale).
class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f) : mRadius(radius) {}
    float radius() const { return mRadius; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    float CcdRadius(const glm::vec3& scale) const override;

private:
    float mRadius;
};

// A box of `size` local units (full extents).
class BoxCollider : public Collider {
public:
    explicit BoxCollider(const glm::vec3& size = glm::vec3(1)) : mSize(size) {}
    const glm::vec3& size() const { return mSize; }
    void SetSize(const glm::vec3& size);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    float CcdRadius(const glm::vec3& scale) const override;

private:
    glm::vec3 mSize;
};

} // namespace engine
