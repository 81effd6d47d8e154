#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxPieceBullet.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

using namespace physics_detail;

Collider::Collider() = default;

Collider::~Collider() {
    // Normally OnDisable has already left the world; a collider freed without it must not stay.
    if (mRegistered) Unregister();
}

const std::string& Collider::tag() const { return gameObject().tag(); }
bool Collider::CompareTag(std::string_view tag) const { return gameObject().CompareTag(tag); }

void Collider::OnEnable() { Register(); }
void Collider::OnDisable() { Unregister(); }
void Collider::OnDestroy() {
    if (mRegistered) Unregister();
}

void Collider::SetIsTrigger(bool trigger) {
    if (mIsTrigger == trigger) return;
    mIsTrigger = trigger;
    if (mRegistered) {
        // A different kind of object to the pair filter: leave and join again.
        Unregister();
        Register();
    }
}

void Collider::SetCenter(const glm::vec3& center) {
    if (mCenter == center) return;
    mCenter = center;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    mFriction = friction;
    if (mBody && mBody->mBody) ApplyMaterial(*mBody->mBody);
    if (mObject) ApplyMaterial(*mObject);
}

void Collider::SetRestitution(float restitution) {
    mRestitution = restitution;
    if (mBody && mBody->mBody) ApplyMaterial(*mBody->mBody);
    if (mObject) ApplyMaterial(*mObject);
}

void Collider::ApplyMaterial(btCollisionObject& object) const {
    object.setFriction(mFriction);
    object.setRestitution(mRestitution);
}

btCollisionShape* Collider::UsedShape() const {
    return mCompound ? static_cast<btCollisionShape*>(mCompound.get()) : mShape.get();
}

void Collider::BuildShape() {
    mCompound.reset();
    mShape.reset();
    mLocalScale = transform().localScale();
    mScale = transform().lossyScale();
    mShape = CreateShape(glm::abs(mScale));
    // A standalone object applies the centre in its pose; a body needs it inside its shape,
    // since the body's origin is the object's origin.
    if (mBody && mCenter != glm::vec3(0)) {
        mCompound = std::make_unique<btCompoundShape>(false, 1);
        btTransform offset(btQuaternion::getIdentity(), ToBt(mCenter * mScale));
        mCompound->addChildShape(offset, mShape.get());
    }
}

void Collider::DestroyShape() {
    if (mRegistered) Unregister();
    mCompound.reset();
    mShape.reset();
}

void Collider::ShapeChanged() {
    if (!mRegistered) {
        mCompound.reset();
        mShape.reset();
        return;
    }
    // Out of Bullet's world, new shape, back in: the body's mass properties and the broadphase
    // entry follow, and trigger state is kept.
    if (mBody) {
        Rigidbody& body = *mBody;
        PhysicsWorld* world = body.mWorld;
        if (world) world->Unlink(*body.mBody);
        BuildShape();
        body.mBody->setCollisionShape(UsedShape());
        body.ApplySettings();
        if (world) world->Link(*body.mBody, body.mLayer);
    } else if (mWorld) {
        mWorld->Unlink(*mObject);
        BuildShape();
        StandaloneObject();
        mWorld->Link(*mObject, mLayer);
    } else {
        BuildShape();
    }
}

btCollisionObject& Collider::StandaloneObject() {
    if (!mObject) mObject = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *mObject;
    o.setCollisionShape(UsedShape());
    o.setUserPointer(this);
    int flags = o.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
    if (mIsTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (dynamic_cast<const btBvhTriangleMeshShape*>(mShape.get()) || IsBoxPieceShape(*mShape))
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;  // smoothing of internal edges and joints
    o.setCollisionFlags(flags);
    o.setUserIndex(mIsTrigger ? kKindTrigger : 0);
    ApplyMaterial(o);
    // Solid statics sleep so that pairs with sleeping balls cost nothing; triggers stay awake
    // so that they still see sleeping and kinematic balls inside them.
    o.forceActivationState(mIsTrigger ? ACTIVE_TAG : ISLAND_SLEEPING);
    mSyncedPosition = transform().position();
    mSyncedRotation = transform().rotation();
    mSyncedVersion = 0;
    glm::quat q = glm::normalize(mSyncedRotation);
    o.setWorldTransform(ToBt(mSyncedPosition + q * (mCenter * mScale), q));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    return o;
}

void Collider::Register() {
    // An object on its way out (or a scene being torn down) joins no world.
    if (mRegistered || IsDestroying()) return;
    mRegistered = true;
    Rigidbody* body = gameObject().GetComponent<Rigidbody>();
    if (body && body->mEnabledHere) {
        if (body->mCollider) {
            Log::Error(TextForm() + ": a Rigidbody takes one collider; this one is ignored");
            return;
        }
        if (!CanBeDynamic() && !body->isKinematic())
            Log::Error(TextForm() + ": a triangle mesh cannot be the shape of a dynamic body; the body stays kinematic until it has another shape");
        mBody = body;
        BuildShape();
        body->AttachCollider(*this);
        return;
    }
    BuildShape();
    PhysicsWorld::ForScene(gameObject().scene()).AddStandalone(*this);
}

void Collider::Unregister() {
    if (!mRegistered) return;
    mRegistered = false;
    if (mBody) {
        mBody->DetachCollider(*this);
        mBody = nullptr;
    } else if (mWorld) {
        mWorld->RemoveStandalone(*this);
    }
    mObject.reset();
}

// SphereCollider

void SphereCollider::SetRadius(float radius) {
    if (mRadius == radius) return;
    mRadius = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
    float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(mRadius * s);
}

float SphereCollider::CcdRadius(const glm::vec3& scale) const {
    // Half the radius: enough to stop at thin walls, small enough not to snag on the floor.
    return 0.5f * mRadius * std::max({scale.x, scale.y, scale.z});
}

// BoxCollider

void BoxCollider::SetSize(const glm::vec3& size) {
    if (mSize == size) return;
    mSize = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    return std::make_unique<btBoxShape>(ToBt(0.5f * mSize * scale));
}

float BoxCollider::CcdRadius(const glm::vec3& scale) const {
    glm::vec3 half = 0.5f * mSize * scale;
    return 0.5f * std::min({half.x, half.y, half.z});
}

} // namespace engine
