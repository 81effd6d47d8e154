#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxPieceBullet.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletTuning.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TrackContacts.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <chrono>

namespace engine {

using namespace physics_detail;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The worlds alive, one per scene; a plain list because there are one or two.
std::vector<PhysicsWorld*>& Worlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

// Pairs worth a narrow phase: anything with a dynamic body, and a trigger with any body, on
// layers that collide. Statics, triggers and kinematic bodies never meet one another.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        int a = static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserIndex();
        int b = static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserIndex();
        if ((a | b) & kKindDynamic) return true;
        return ((a & kKindMoving) && (b & kKindTrigger)) || ((b & kKindMoving) && (a & kKindTrigger));
    }
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!o->getUserPointer()) return false;
        if (!hitTriggers && (o->getUserIndex() & kKindTrigger)) return false;
        return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layerMask) != 0;
    }
    std::uint32_t layerMask;
    bool hitTriggers;
};

// Bullet's solver grows its scratch arrays to exactly the size of each new largest island, so a
// scene whose balls keep bunching up allocates now and then for minutes. Room for every body in
// one island, with several contacts each, is reserved as bodies are added instead.
struct Solver : btSequentialImpulseConstraintSolver {
    static constexpr int kContactsPerBody = 8;
    void Reserve(int bodies) {
        int contacts = bodies * kContactsPerBody;
        m_tmpSolverBodyPool.reserve(bodies + 1);
        m_tmpSolverContactConstraintPool.reserve(contacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(2 * contacts);
        m_orderTmpConstraintPool.reserve(contacts);
        m_orderFrictionConstraintPool.reserve(2 * contacts);
    }
};

using ObjectPair = std::pair<const btCollisionObject*, const btCollisionObject*>;

// Whether two shapes overlap, for the shape pairs triggers usually are (sphere with box or
// sphere); -1 when the pair needs Bullet's general narrow phase.
int QuickOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    const btCollisionShape* sa = a.getCollisionShape();
    const btCollisionShape* sb = b.getCollisionShape();
    int ta = sa->getShapeType(), tb = sb->getShapeType();
    if (ta == BOX_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) return QuickOverlap(b, a);
    if (ta != SPHERE_SHAPE_PROXYTYPE) return -1;
    btScalar r = static_cast<const btSphereShape*>(sa)->getRadius();
    const btVector3& centre = a.getWorldTransform().getOrigin();
    if (tb == SPHERE_SHAPE_PROXYTYPE) {
        btScalar rb = static_cast<const btSphereShape*>(sb)->getRadius();
        return centre.distance2(b.getWorldTransform().getOrigin()) <= (r + rb) * (r + rb);
    }
    if (tb == BOX_SHAPE_PROXYTYPE) {
        btVector3 half = static_cast<const btBoxShape*>(sb)->getHalfExtentsWithMargin();
        btVector3 local = b.getWorldTransform().invXform(centre);
        btVector3 nearest(btClamped(local.x(), -half.x(), half.x()), btClamped(local.y(), -half.y(), half.y()),
                          btClamped(local.z(), -half.z(), half.z()));
        return local.distance2(nearest) <= r * r;
    }
    return -1;
}

// Trigger pairs of a sphere and a box or sphere skip the narrow phase: a ball deep inside a
// trigger box would otherwise cost a penetration-depth search (EPA) every step, to learn only
// that it is inside. Their overlaps go to a list read after the step; other pairs run as usual.
struct Dispatcher : btCollisionDispatcher {
    explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(&NearCallback);
        UseExactSphereBoxTest(*this);
        overlaps.reserve(256);
    }
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& base, const btDispatcherInfo& info) {
        auto& self = static_cast<Dispatcher&>(base);
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if ((a->getUserIndex() | b->getUserIndex()) & kKindTrigger) {
            int overlap = QuickOverlap(*a, *b);
            if (overlap >= 0) {
                if (overlap) self.overlaps.emplace_back(a, b);
                return;
            }
        }
        defaultNearCallback(pair, base, info);
    }
    std::vector<ObjectPair> overlaps;  // this step's quick trigger overlaps, in pair order
};

// Bullet's world with a part of its step left out where its result cannot change.
struct World : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // The predictive contacts sweep only bodies that would move farther in this step than their
    // continuous-collision threshold; a step where no body comes near that (with a wide margin
    // for rounding) and no predictive manifold is left from the last has nothing to do there.
    // (Bullet also resets each body's hit fraction in that pass; integrateTransforms resets it
    // again before anything reads it.)
    void createPredictiveContacts(btScalar timeStep) override {
        if (m_predictiveManifolds.size() == 0 && !AnyBodyNearItsSweep(timeStep)) return;
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    }

    bool AnyBodyNearItsSweep(btScalar timeStep) const {
        if (!getDispatchInfo().m_useContinuous) return false;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            const btRigidBody* body = m_nonStaticRigidBodies[i];
            btScalar threshold = body->getCcdSquareMotionThreshold();
            if (threshold == 0 || !body->isActive() || body->isStaticOrKinematicObject()) continue;
            if ((body->getLinearVelocity() * timeStep).length2() >= btScalar(0.5) * threshold) return true;
        }
        return false;
    }

    // The contacts of all islands are solved as one group. The full world's trains of balls make
    // a dozen small islands, and sorting the manifolds into islands costs the step more than the
    // solver gains from them (islands do not interact, so only the order of the passes changes).
    // Bullet's own unsplit mode would hand the solver every manifold, those of triggers included,
    // so only the pairs that respond go in, as they would island by island. Joints (which the
    // engine does not make) would take Bullet's own path.
    void solveConstraints(btContactSolverInfo& info) override {
        BT_PROFILE("solveConstraints");
        if (getNumConstraints() > 0) {
            btDiscreteDynamicsWorld::solveConstraints(info);
            return;
        }
        btDispatcher& dispatcher = *getDispatcher();
        m_islandManager->buildIslands(&dispatcher, this);  // puts islands to sleep and wakes them
        mResponding.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (m->getNumContacts() == 0 || !dispatcher.needsResponse(a, b)) continue;
            if (a->getActivationState() == ISLAND_SLEEPING && b->getActivationState() == ISLAND_SLEEPING) continue;
            mResponding.push_back(m);
        }
        // Every body goes to the solver, also one touching nothing: it adds gravity and other
        // forces to the velocities.
        m_constraintSolver->prepareSolve(getNumCollisionObjects(), dispatcher.getNumManifolds());
        if (getNumCollisionObjects() > 0)
            m_constraintSolver->solveGroup(&m_collisionObjects[0], getNumCollisionObjects(), mResponding.data(),
                                           static_cast<int>(mResponding.size()), nullptr, 0, info, m_debugDrawer,
                                           &dispatcher);
        m_constraintSolver->allSolved(info, m_debugDrawer);
    }

    std::vector<btPersistentManifold*> mResponding;  // this step's manifolds for the solver
};

} // namespace

// The Bullet objects, in construction order; the world goes first on destruction.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    Solver solver;
    int reservedBodies = 0;
    PairFilter filter;
    World world{&dispatcher, &broadphase, &solver, &config};
};

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) {
    for (PhysicsWorld* w : Worlds())
        if (!w->mShutDown && !w->IsDestroying() && &w->gameObject().scene() == &scene) return w;
    return nullptr;
}

PhysicsWorld& PhysicsWorld::ForScene(Scene& scene) {
    if (PhysicsWorld* w = Find(scene)) return *w;
    GameObject& holder = scene.CreateObject("PhysicsWorld");
    holder.SetHideAndDontSave(true);
    return holder.AddComponent<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld() : mBullet(std::make_unique<Bullet>()) {
    mLayerMasks.fill(kAllLayers);
    gContactAddedCallback = &FixTrackContact;
    btDiscreteDynamicsWorld& w = mBullet->world;
    w.setGravity(ToBt(mGravity));
    w.getPairCache()->setOverlapFilterCallback(&mBullet->filter);
    // Only what moved needs a new bounding box; code that moves a static says so.
    w.setForceUpdateAllAabbs(false);
    TuneWorld(w);
    mBodies.reserve(256);
    mBullet->world.mResponding.reserve(256);
    mStandalone.reserve(32);
    mPairs.reserve(256);
    mEvents.reserve(256);
}

PhysicsWorld::~PhysicsWorld() { Shutdown(); }

// Found by its scene from now on.
void PhysicsWorld::Awake() { Worlds().push_back(this); }

void PhysicsWorld::OnDestroy() { Shutdown(); }

void PhysicsWorld::Shutdown() {
    if (mShutDown) return;
    mShutDown = true;
    std::erase(Worlds(), this);
    // Whatever is still in the world is detached; its owners free their own Bullet objects.
    for (Rigidbody* body : mBodies) {
        Unlink(*body->mBody);
        body->mWorld = nullptr;
        body->mIndex = -1;
    }
    for (Collider* c : mStandalone) {
        if (c->mObject) Unlink(*c->mObject);
        c->mWorld = nullptr;
        c->mIndex = -1;
    }
    mBodies.clear();
    mStandalone.clear();
    mPairs.clear();
    for (TriggerEvent& e : mEvents) e.trigger = e.other = nullptr;
    if (!mStepping) mEvents.clear();
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    mGravity = gravity;
    if (mShutDown) return;
    mBullet->world.setGravity(ToBt(gravity));
    // Bullet only tells awake bodies; sleeping ones must fall the same way when they wake.
    for (Rigidbody* body : mBodies)
        if (body->mUseGravity && (body->KindBits() & kKindDynamic)) body->mBody->setGravity(ToBt(gravity));
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    return (mLayerMasks[layerA & 31] >> (layerB & 31)) & 1u;
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    int a = layerA & 31, b = layerB & 31;
    if (GetLayerCollision(a, b) == collide) return;
    if (collide) {
        mLayerMasks[a] |= 1u << b;
        mLayerMasks[b] |= 1u << a;
    } else {
        mLayerMasks[a] &= ~(1u << b);
        mLayerMasks[b] &= ~(1u << a);
    }
    RelinkAll();
}

void PhysicsWorld::SetCollisionMatrix(const std::array<std::uint32_t, kLayerCount>& rows) {
    // Made symmetric: a pair collides only when both rows say so.
    for (int a = 0; a < kLayerCount; ++a) {
        std::uint32_t row = 0;
        for (int b = 0; b < kLayerCount; ++b)
            if (((rows[a] >> b) & 1u) && ((rows[b] >> a) & 1u)) row |= 1u << b;
        mLayerMasks[a] = row;
    }
    RelinkAll();
}

void PhysicsWorld::Link(btCollisionObject& object, int layer) {
    if (mShutDown || object.getBroadphaseHandle() != nullptr) return;
    int group = static_cast<int>(1u << (layer & 31));
    int mask = static_cast<int>(mLayerMasks[layer & 31]);
    if (btRigidBody* body = btRigidBody::upcast(&object)) mBullet->world.addRigidBody(body, group, mask);
    else mBullet->world.addCollisionObject(&object, group, mask);
    mAabbsStale = true;
}

void PhysicsWorld::Unlink(btCollisionObject& object) {
    if (mShutDown || object.getBroadphaseHandle() == nullptr) return;
    if (btRigidBody* body = btRigidBody::upcast(&object)) mBullet->world.removeRigidBody(body);
    else mBullet->world.removeCollisionObject(&object);
}

void PhysicsWorld::BodyMoved(btCollisionObject& object) {
    if (mShutDown || object.getBroadphaseHandle() == nullptr) return;
    mBullet->world.updateSingleAabb(&object);
}

void PhysicsWorld::RelinkAll() {
    // Removing and adding again clears the pairs found under the old filter.
    for (Rigidbody* body : mBodies) {
        Unlink(*body->mBody);
        Link(*body->mBody, body->mLayer);
    }
    for (Collider* c : mStandalone) {
        Unlink(*c->mObject);
        Link(*c->mObject, c->mLayer);
    }
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    GYRELL_ASSERT(!body.mWorld, "Rigidbody added twice");
    if (mShutDown) return;
    body.mWorld = this;
    body.mIndex = static_cast<int>(mBodies.size());
    mBodies.push_back(&body);
    if (static_cast<int>(mBodies.size()) > mBullet->reservedBodies) {
        mBullet->reservedBodies = std::max(64, 2 * static_cast<int>(mBodies.size()));
        mBullet->solver.Reserve(mBullet->reservedBodies);
    }
    Link(*body.mBody, body.mLayer);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body.mWorld != this) return;
    Unlink(*body.mBody);
    if (body.mCollider) Forget(*body.mCollider);
    int i = body.mIndex;
    mBodies[i] = mBodies.back();
    mBodies[i]->mIndex = i;
    mBodies.pop_back();
    body.mWorld = nullptr;
    body.mIndex = -1;
}

void PhysicsWorld::AddStandalone(Collider& collider) {
    GYRELL_ASSERT(!collider.mWorld, "Collider added twice");
    if (mShutDown) return;
    collider.mWorld = this;
    collider.mLayer = collider.gameObject().layer();
    btCollisionObject& object = collider.StandaloneObject();
    collider.mIndex = static_cast<int>(mStandalone.size());
    mStandalone.push_back(&collider);
    Link(object, collider.mLayer);
}

void PhysicsWorld::RemoveStandalone(Collider& collider) {
    if (collider.mWorld != this) return;
    if (collider.mObject) Unlink(*collider.mObject);
    Forget(collider);
    int i = collider.mIndex;
    mStandalone[i] = mStandalone.back();
    mStandalone[i]->mIndex = i;
    mStandalone.pop_back();
    collider.mWorld = nullptr;
    collider.mIndex = -1;
}

void PhysicsWorld::Forget(Collider& collider) {
    std::erase_if(mPairs, [&](const TriggerPair& p) { return p.trigger == &collider || p.other == &collider; });
    for (TriggerEvent& e : mEvents)
        if (e.trigger == &collider || e.other == &collider) e.trigger = e.other = nullptr;
}

void PhysicsWorld::Step(float dt) {
    GYRELL_ASSERT(!mStepping, "PhysicsWorld::Step called from a trigger notification");
    if (mShutDown) return;
    mStepping = true;
    auto t0 = Clock::now();
    SyncIn();
    auto t1 = Clock::now();
    // One step of exactly dt: no substeps, no interpolation.
    mBullet->world.stepSimulation(dt, 0, dt);
    auto t2 = Clock::now();
    ReadTriggers();
    auto t3 = Clock::now();
    SyncOut();
    auto t4 = Clock::now();
    Dispatch();
    auto t5 = Clock::now();
    mAabbsStale = true;
    ++mStepCount;
    mStepping = false;

    mProfile.syncIn = Ms(t0, t1);
    mProfile.simulate = Ms(t1, t2);
    mProfile.triggers = Ms(t2, t3);
    mProfile.syncOut = Ms(t3, t4);
    mProfile.dispatch = Ms(t4, t5);
    mProfile.total = Ms(t0, t5);
    mProfile.bodies = static_cast<int>(mBodies.size());
    mProfile.manifolds = mShutDown ? 0 : mBullet->dispatcher.getNumManifolds();
    mProfile.triggerPairs = static_cast<int>(mPairs.size());
}

void PhysicsWorld::SyncIn() {
    for (std::size_t i = 0; i < mBodies.size(); ++i) {
        Rigidbody& body = *mBodies[i];
        GameObject& go = body.gameObject();
        const Transform& t = go.transform();
        if (go.layer() != body.mLayer) {
            Unlink(*body.mBody);
            body.mLayer = go.layer();
            Link(*body.mBody, body.mLayer);
        }
        if (t.localScale() != body.mLocalScale) {
            body.mLocalScale = t.localScale();
            if (body.mCollider) body.mCollider->ShapeChanged();
        }
        glm::vec3 p = t.position();
        glm::quat q = t.rotation();
        if (p == body.mSyncedPosition && q == body.mSyncedRotation) continue;
        body.mSyncedPosition = p;
        body.mSyncedRotation = q;
        btTransform pose = ToBt(p, glm::normalize(q));
        btRigidBody& b = *body.mBody;
        b.setWorldTransform(pose);
        if (body.mKinematic && body.mMoveRequested) {
            // MovePosition/MoveRotation: Bullet derives the body's velocity from the move, so it
            // pushes what it meets.
            body.mMoveRequested = false;
            continue;
        }
        // Moved by code: a teleport. A dynamic body keeps its velocity.
        b.setInterpolationWorldTransform(pose);
        if (!body.mKinematic) b.activate(true);
    }
    for (std::size_t i = 0; i < mStandalone.size(); ++i) {
        Collider& c = *mStandalone[i];
        GameObject& go = c.gameObject();
        const Transform& t = go.transform();
        if (go.layer() != c.mLayer) {
            Unlink(*c.mObject);
            c.mLayer = go.layer();
            Link(*c.mObject, c.mLayer);
        }
        // Most standalone colliders are track slabs and checkpoints that never move.
        std::uint32_t version = t.poseVersion();
        if (version == c.mSyncedVersion) continue;
        if (t.localScale() != c.mLocalScale) c.ShapeChanged();
        c.mSyncedVersion = version;
        glm::vec3 p = t.position();
        glm::quat q = t.rotation();
        if (p == c.mSyncedPosition && q == c.mSyncedRotation) continue;
        c.mSyncedPosition = p;
        c.mSyncedRotation = q;
        glm::quat n = glm::normalize(q);
        c.mObject->setWorldTransform(ToBt(p + n * (c.mCenter * c.mScale), n));
        c.mObject->setInterpolationWorldTransform(c.mObject->getWorldTransform());
        mBullet->world.updateSingleAabb(c.mObject.get());
    }
}

void PhysicsWorld::NoteInside(const btCollisionObject& a, const btCollisionObject& b) {
    auto* ca = static_cast<Collider*>(a.getUserPointer());
    auto* cb = static_cast<Collider*>(b.getUserPointer());
    if (!ca || !cb) return;
    bool triggerA = (a.getUserIndex() & kKindTrigger) != 0;
    Collider* trigger = triggerA ? ca : cb;
    Collider* other = triggerA ? cb : ca;
    auto it = std::find_if(mPairs.begin(), mPairs.end(), [&](const TriggerPair& p) {
        return (p.trigger == trigger && p.other == other) || (p.trigger == other && p.other == trigger);
    });
    if (it != mPairs.end()) it->insideNow = true;
    else mPairs.push_back({trigger, other, true, false});
}

void PhysicsWorld::ReadTriggers() {
    for (TriggerPair& p : mPairs) p.insideNow = false;
    Dispatcher& dispatcher = mBullet->dispatcher;
    for (const ObjectPair& pair : dispatcher.overlaps) NoteInside(*pair.first, *pair.second);
    dispatcher.overlaps.clear();
    // Other trigger pairs went through the narrow phase: a point at distance ≤ 0 is inside.
    int count = dispatcher.getNumManifolds();
    int contacts = 0;
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        contacts += m->getNumContacts();
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!((a->getUserIndex() | b->getUserIndex()) & kKindTrigger)) continue;
        bool inside = false;
        for (int j = 0; j < m->getNumContacts() && !inside; ++j) inside = m->getContactPoint(j).getDistance() <= 0;
        if (inside) NoteInside(*a, *b);
    }
    mProfile.contacts = contacts;
}

void PhysicsWorld::SyncOut() {
    for (Rigidbody* body : mBodies) {
        const btRigidBody& b = *body->mBody;
        if (body->mKinematic || !b.isActive() || !(b.getUserIndex() & kKindDynamic)) continue;
        const btTransform& pose = b.getWorldTransform();
        Transform& t = body->transform();
        t.SetPosition(ToGlm(pose.getOrigin()));
        t.SetRotation(ToGlm(pose.getRotation()));
        body->mSyncedPosition = t.position();
        body->mSyncedRotation = t.rotation();
    }
}

void PhysicsWorld::Dispatch() {
    // The notifications are decided before any runs, so handlers that move, switch, hide or
    // destroy objects change next step's state, not this list (removed colliders are blanked).
    mEvents.clear();
    for (TriggerPair& p : mPairs) {
        if (p.insideNow) mEvents.push_back({p.trigger, p.other, p.insideBefore ? Phase::Stay : Phase::Enter});
        else if (p.insideBefore) mEvents.push_back({p.trigger, p.other, Phase::Exit});
        p.insideBefore = p.insideNow;
    }
    std::erase_if(mPairs, [](const TriggerPair& p) { return !p.insideBefore; });
    for (std::size_t i = 0; i < mEvents.size(); ++i) {
        if (!mEvents[i].trigger) continue;
        Deliver(*mEvents[i].trigger, *mEvents[i].other, mEvents[i].phase);
        if (!mEvents[i].trigger) continue;
        Deliver(*mEvents[i].other, *mEvents[i].trigger, mEvents[i].phase);
    }
    mEvents.clear();
}

void PhysicsWorld::Deliver(Collider& self, Collider& other, Phase phase) {
    const auto& components = self.gameObject().components();
    // By index: a handler may add components to this object.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.IsDestroying() || !c.isActiveAndEnabled()) continue;
        switch (phase) {
        case Phase::Enter: c.OnTriggerEnter(other); break;
        case Phase::Stay: c.OnTriggerStay(other); break;
        case Phase::Exit: c.OnTriggerExit(other); break;
        }
        // A handler that took either collider out of the world ends its notifications.
        if (!self.mRegistered || !other.mRegistered) return;
    }
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
                           std::uint32_t layerMask, bool hitTriggers) {
    if (mShutDown) return false;
    float length = glm::length(direction);
    if (length <= 0 || maxDistance <= 0) return false;
    if (mAabbsStale) {
        mBullet->world.updateAabbs();
        mAabbsStale = false;
    }
    glm::vec3 dir = direction / length;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    RayCallback ray(from, to, layerMask, hitTriggers);
    mBullet->world.rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    if (hit) {
        hit->collider = static_cast<Collider*>(ray.m_collisionObject->getUserPointer());
        hit->point = ToGlm(ray.m_hitPointWorld);
        hit->normal = glm::normalize(ToGlm(ray.m_hitNormalWorld));
        hit->distance = ray.m_closestHitFraction * maxDistance;
    }
    return true;
}

} // namespace engine
