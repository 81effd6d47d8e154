/*
 * Wraps one Bullet body and keeps its settings in plain fields, so they survive while there is no
 * shape or world. Enabling re-registers a collider already on the object; AttachCollider then sets
 * the shape, applies the settings and joins the world, and DetachCollider undoes this.
 * ApplySettings pushes the fields to Bullet together, while the setters push just what changed or
 * store the value until a collider arrives. Pose changes go to both the transform and Bullet, with
 * the synced fields recording the pose the two last shared.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletTuning.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics_detail;

namespace {

// Bullet scales velocity by (1 - d)^dt per step; drag means 1 / (1 + drag · dt) per fixed step.
float DampingFor(float drag) {
    if (drag <= 0) return 0;
    const float dt = Time::kFixedDeltaTime;
    // Solves (1 - d)^dt = 1 / (1 + drag · dt) for d. With drag 1 and a dt of 0.02, d = 1 -
    // 1.02^-50 ≈ 0.63, and 0.37^0.02 gives back about 0.98 per step.
    float d = 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
    return std::clamp(d, 0.0f, 1.0f);
}

} // namespace

Rigidbody::Rigidbody() {
    btRigidBody::btRigidBodyConstructionInfo info(mMass, nullptr, nullptr, btVector3(0, 0, 0));
    mBody = std::make_unique<btRigidBody>(info);
}

Rigidbody::~Rigidbody() {
    if (mCollider) mCollider->Unregister();
    // Bullet's world holds only raw pointers, so the body must be out of it before mBody is freed.
    LeaveWorld();
}

void Rigidbody::OnEnable() {
    mEnabledHere = true;
    // A collider already on the object was standalone until now: it becomes this body's shape.
    for (const auto& c : gameObject().components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        if (!collider || c->IsDestroying() || !collider->mRegistered) continue;
        collider->Unregister();
        collider->Register();
        break;
    }
}

void Rigidbody::OnDisable() {
    mEnabledHere = false;
    // The local copy matters: DetachCollider clears mCollider, yet the pointer is still needed to
    // register the collider again.
    if (Collider* c = mCollider) {
        c->Unregister();
        // With only the body switched off, the collider stays as a static one; when the whole
        // object goes, its own OnDisable follows.
        if (c->isActiveAndEnabled()) c->Register();
    }
    LeaveWorld();
}

void Rigidbody::OnDestroy() {
    // Skipped when OnDisable has already run, so the teardown happens once for each enable.
    if (mEnabledHere) OnDisable();
}

// The shape goes in before ApplySettings, which needs it for the inertia, and joining comes last
// so the world receives a finished body.
void Rigidbody::AttachCollider(Collider& collider) {
    mCollider = &collider;
    mBody->setCollisionShape(collider.UsedShape());
    mBody->setUserPointer(&collider);
    ApplySettings();
    JoinWorld();
}

void Rigidbody::DetachCollider(Collider& collider) {
    // A collider that is not this body's shape must not take the body out of the world.
    if (mCollider != &collider) return;
    LeaveWorld();
    mBody->setCollisionShape(nullptr);
    mBody->setUserPointer(nullptr);
    mCollider = nullptr;
}

void Rigidbody::JoinWorld() {
    if (mWorld || !mCollider || IsDestroying()) return;
    // Pose and layer are refreshed first, so the body does not enter at a place left over from
    // earlier.
    PlaceAtTransform();
    PhysicsWorld::ForScene(gameObject().scene()).AddBody(*this);
}

void Rigidbody::LeaveWorld() {
    if (mWorld) mWorld->RemoveBody(*this);
}

int Rigidbody::KindBits() const {
    int kind = kKindMoving;
    // Not being kinematic is not enough: a collider that cannot be dynamic also withholds the bit,
    // and ApplySettings then treats the body as kinematic.
    if (!mKinematic && (!mCollider || mCollider->CanBeDynamic())) kind |= kKindDynamic;
    if (mCollider && mCollider->isTrigger()) kind |= kKindTrigger;
    return kind;
}

void Rigidbody::ApplySettings() {
    btRigidBody& b = *mBody;
    int kind = KindBits();
    bool dynamic = (kind & kKindDynamic) != 0;
    // Old kind bits are cleared first, or a body that stopped being a trigger or kinematic would
    // keep behaving as one.
    int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kind & kKindTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.setCollisionFlags(flags);
    b.setUserIndex(kind);

    // A kinematic body keeps no mass, or the solver pushes it and it bounces balls back.
    btVector3 inertia(0, 0, 0);
    if (dynamic && b.getCollisionShape()) b.getCollisionShape()->calculateLocalInertia(mMass, inertia);
    // Must precede setGravity below, because Bullet turns the acceleration into a force using the
    // mass set here.
    b.setMassProps(dynamic ? mMass : 0, inertia);
    b.updateInertiaTensor();
    TuneBody(b);
    b.setDamping(DampingFor(mDrag), DampingFor(mAngularDrag));
    b.setSleepingThresholds(mSleepLinear, mSleepAngular);

    int bodyFlags = b.getFlags();
    // Without this flag Bullet overwrites a body's own gravity with the world's when the body is
    // added, undoing the zero set below.
    if (mUseGravity) bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
    else bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    b.setFlags(bodyFlags);
    // On the first attach mWorld is still null, since JoinWorld runs after this, so the scene is
    // asked for its world.
    PhysicsWorld* world = mWorld ? mWorld : PhysicsWorld::Find(gameObject().scene());
    glm::vec3 g = world ? world->gravity() : glm::vec3(0, -9.81f, 0);
    b.setGravity(mUseGravity && dynamic ? ToBt(g) : btVector3(0, 0, 0));

    float ccd = mCollider ? mCollider->CcdRadius(glm::abs(mCollider->mScale)) : 0;
    b.setCcdSweptSphereRadius(ccd);
    // The radius doubles as the threshold: at 0.2, a step of 0.3 units is swept and one of 0.1 is
    // not. Zero turns the sweep off.
    b.setCcdMotionThreshold(ccd);
    if (mCollider) mCollider->ApplyMaterial(b);
    ApplyActivation();
}

void Rigidbody::ApplyActivation() {
    // Kinematic bodies never sleep: a sleeping one would stop following its transform.
    if (mKinematic || !mSleepEnabled) {
        // Forced, because Bullet's plain setActivationState refuses to change a body out of
        // DISABLE_DEACTIVATION, which would block the way back.
        mBody->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        mBody->forceActivationState(ACTIVE_TAG);
        mBody->setDeactivationTime(0);
    }
}

void Rigidbody::PlaceAtTransform() {
    mSyncedPosition = transform().position();
    mSyncedRotation = transform().rotation();
    mLocalScale = transform().localScale();
    mLayer = gameObject().layer();
    btTransform pose = ToBt(mSyncedPosition, glm::normalize(mSyncedRotation));
    mBody->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between these two poses, so setting
    // both makes this a jump without speed.
    mBody->setInterpolationWorldTransform(pose);
}

void Rigidbody::SetMass(float mass) {
    // Bullet treats zero mass as immovable, so SetMass(0) stores 1e-7 instead. A kinematic body
    // only stores the value; ApplySettings uses it once the body turns dynamic.
    mMass = std::max(mass, 1e-7f);
    if (!mKinematic) {
        btVector3 inertia(0, 0, 0);
        if (mBody->getCollisionShape()) mBody->getCollisionShape()->calculateLocalInertia(mMass, inertia);
        if (KindBits() & kKindDynamic) {
            mBody->setMassProps(mMass, inertia);
            mBody->updateInertiaTensor();
            TuneBody(*mBody);
        }
    }
}

void Rigidbody::SetDrag(float drag) {
    mDrag = std::max(drag, 0.0f);
    // Bullet takes both dampings in one call, so the unchanged angular one is passed along again.
    mBody->setDamping(DampingFor(mDrag), DampingFor(mAngularDrag));
}

void Rigidbody::SetAngularDrag(float drag) {
    mAngularDrag = std::max(drag, 0.0f);
    mBody->setDamping(DampingFor(mDrag), DampingFor(mAngularDrag));
}

void Rigidbody::SetUseGravity(bool use) {
    if (mUseGravity == use) return;
    mUseGravity = use;
    // Going through ApplySettings also wakes a sleeping body, which would otherwise hang still
    // after gravity is switched on. Without a collider the choice waits for AttachCollider.
    if (mCollider) ApplySettings();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (mKinematic == kinematic) return;
    mKinematic = kinematic;
    // Either way the body starts from rest where its transform is.
    mBody->setLinearVelocity(btVector3(0, 0, 0));
    mBody->setAngularVelocity(btVector3(0, 0, 0));
    mBody->clearForces();
    if (!mWorld) {
        // No pose is needed here, since JoinWorld places the body when it enters.
        if (mCollider) ApplySettings();
        return;
    }
    // Flags, mass and activation only take effect cleanly on a body that is out of the world;
    // trigger state is kept, so a ball inside a trigger stays inside.
    PhysicsWorld& world = *mWorld;
    world.Unlink(*mBody);
    ApplySettings();
    // Comes before Link because it also refreshes the mLayer passed there.
    PlaceAtTransform();
    world.Link(*mBody, mLayer);
}

glm::vec3 Rigidbody::velocity() const { return ToGlm(mBody->getLinearVelocity()); }

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (mKinematic) return;
    mBody->activate(true);
    mBody->setLinearVelocity(ToBt(velocity));
}

glm::vec3 Rigidbody::angularVelocity() const { return ToGlm(mBody->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (mKinematic) return;
    mBody->activate(true);
    mBody->setAngularVelocity(ToBt(velocity));
}

// With mass 2 and a value of 10, Force accelerates by 5 units/s² and Acceleration by 10, while
// Impulse adds 5 units/s and VelocityChange 10. The first two accumulate until the next step; the
// others change the velocity immediately.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (mKinematic) return;
    mBody->activate(true);
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force: mBody->applyCentralForce(f); break;
    case ForceMode::Acceleration: mBody->applyCentralForce(f * mMass); break;
    case ForceMode::Impulse: mBody->setLinearVelocity(mBody->getLinearVelocity() + f / mMass); break;
    case ForceMode::VelocityChange: mBody->setLinearVelocity(mBody->getLinearVelocity() + f); break;
    }
}

glm::vec3 Rigidbody::position() const { return ToGlm(mBody->getWorldTransform().getOrigin()); }
glm::quat Rigidbody::rotation() const { return ToGlm(mBody->getWorldTransform().getRotation()); }

// Teleports without touching velocity, so a moving dynamic body carries on from the new place at
// its old speed.
void Rigidbody::SetPosition(const glm::vec3& position) {
    transform().SetPosition(position);
    btTransform pose = mBody->getWorldTransform();
    pose.setOrigin(ToBt(position));
    mBody->setWorldTransform(pose);
    mBody->setInterpolationWorldTransform(pose);
    // Read back from the transform rather than copied from the argument, so it matches what the
    // transform will report later even if storing it rounded the value.
    mSyncedPosition = transform().position();
    if (mWorld) mWorld->BodyMoved(*mBody);
    if (!mKinematic) mBody->activate(true);
}

void Rigidbody::SetRotation(const glm::quat& rotation) {
    glm::quat q = glm::normalize(rotation);
    transform().SetRotation(q);
    btTransform pose = mBody->getWorldTransform();
    pose.setRotation(ToBt(q));
    mBody->setWorldTransform(pose);
    mBody->setInterpolationWorldTransform(pose);
    mSyncedRotation = transform().rotation();
    if (mWorld) mWorld->BodyMoved(*mBody);
    if (!mKinematic) mBody->activate(true);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    transform().SetPosition(position);
    // Only the transform has moved so far; position() still reports the old Bullet pose. On a body
    // that is not kinematic the request stays false, leaving an ordinary transform move.
    mMoveRequested = mKinematic;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    transform().SetRotation(glm::normalize(rotation));
    mMoveRequested = mKinematic;
}

bool Rigidbody::IsSleeping() const { return mBody->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
    if (mKinematic || !mSleepEnabled) return;
    mBody->activate(true);
}

void Rigidbody::Sleep() {
    if (mKinematic || !mSleepEnabled) return;
    // Cleared so that a later wake-up does not resume the old motion.
    mBody->setLinearVelocity(btVector3(0, 0, 0));
    mBody->setAngularVelocity(btVector3(0, 0, 0));
    mBody->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::SetSleepThreshold(float linear, float angular) {
    mSleepLinear = linear;
    mSleepAngular = angular;
    mBody->setSleepingThresholds(linear, angular);
}

void Rigidbody::SetSleepEnabled(bool enabled) {
    if (mSleepEnabled == enabled) return;
    mSleepEnabled = enabled;
    // Takes effect at once either way: a sleeping body is woken, and its idle time restarts when
    // sleep is allowed again.
    ApplyActivation();
}

} // namespace engine
