#pragma once

// A plain btDiscreteDynamicsWorld copied from the physics of a live engine scene, built here with
// Bullet alone: the yardstick a game frame is measured against. Every active collider is copied
// as it stands: static triangle meshes (in world space, the same margin and internal-edge map),
// static box sets (the same tagged box, or compound of them, in the collider's pose), static boxes, trigger boxes (no contact response, read from the dispatcher's manifolds after
// each internal step) and dynamic spheres (mass, radius, friction, drag, sleeping, swept-sphere
// radius, pose and velocities). A trigger whose object holds a pushing checkpoint speeds slow
// balls up along its +Z as the game's balls do; other triggers are only read. Sphere–mesh
// contacts get the engine's internal-edge fix: the face normal on internal edges, the point moved
// right under the sphere's centre; sphere–slab contacts the engine's joint fix.

#include "content/physics/TrackPhysics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletTuning.h"
#include "engine/physics/Collider.h"
#include "engine/physics/BoxPieceBullet.h"
#include "engine/physics/BoxSetCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/scene/CheckPoint.h"

#include "PlainBulletContacts.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace bench {

// What the copy leaves out, to price each of the rules that keep tracks circulating.
struct PlainBulletOmit {
    bool edgeFix = false;   // no internal-edge adjustment or point under the centre
    bool ccd = false;       // no swept spheres
    bool triggers = false;  // no checkpoint boxes (and so no pushes)
    int solverIterations = 0;  // 0: Bullet's default
};

// How the copy is built, to price other ways of colliding the same track.
struct PlainBulletShape {
    bool oneCompound = false;        // every slab of every box set in one compound
    // A triangle mesh, in the space of the box sets' parent, in place of them all (with the mesh fix).
    const engine::MeshData* trackMesh = nullptr;
    // Consecutive pushers merged into one longer box (1: as the scene has them), only pushers
    // that follow each other at most 1.1 units apart, from the first one's back to the last's front.
    int pushersPerBox = 1;
};

class PlainBulletScene {
public:
    explicit PlainBulletScene(const engine::Scene& scene, PlainBulletOmit omit = {}, PlainBulletShape shape = {})
        : mOmit(omit), mVariant(shape) {
        engine::UseExactSphereBoxTest(mDispatcher);
        mWorld.setGravity(btVector3(0, btScalar(-9.81), 0));
        engine::physics_detail::TuneWorld(mWorld);
        if (omit.solverIterations > 0) mWorld.getSolverInfo().m_numIterations = omit.solverIterations;
        mWorld.setInternalTickCallback(&AfterInternalStep, this);
        std::vector<const engine::BoxCollider*> pendingPushers;
        for (engine::Collider* c : scene.FindObjectsOfType<engine::Collider>()) {
            if (!c->isActiveAndEnabled()) continue;
            engine::Rigidbody* body = c->attachedRigidbody();
            if (auto* mesh = dynamic_cast<engine::MeshCollider*>(c); mesh && !body) AddMesh(*mesh);
            else if (auto* set = dynamic_cast<engine::BoxSetCollider*>(c); set && !body) AddBoxSet(*set);
            else if (auto* box = dynamic_cast<engine::BoxCollider*>(c); box && !body) {
                if (box->isTrigger() && omit.triggers) continue;
                if (box->isTrigger() && shape.pushersPerBox > 1 && IsPusher(*box)) pendingPushers.push_back(box);
                else AddBox(*box);
            }
            else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(c);
                     sphere && body && !body->isKinematic() && !c->isTrigger() && c->center() == glm::vec3(0))
                AddBall(*sphere, *body);
            else ++mSkipped;
        }
        AddMergedPushers(pendingPushers);
        AddGatheredCompound();
    }

    ~PlainBulletScene() {
        for (auto& b : mBalls) mWorld.removeRigidBody(b.get());
        for (auto& o : mStatics) mWorld.removeCollisionObject(o.get());
    }

    PlainBulletScene(const PlainBulletScene&) = delete;
    PlainBulletScene& operator=(const PlainBulletScene&) = delete;

    // One step of exactly the fixed time step: no substeps, no interpolation. The contact-added
    // callback is a process-wide Bullet global that the engine's worlds set too; this world's
    // own is in place for its own step only.
    void Step() {
        ContactAddedCallback previous = gContactAddedCallback;
        gContactAddedCallback = mOmit.edgeFix ? nullptr : &engine::FixTrackContact;
        const float dt = engine::Time::kFixedDeltaTime;
        mWorld.stepSimulation(dt, 0, dt);
        gContactAddedCallback = previous;
    }

    int balls() const { return static_cast<int>(mBalls.size()); }
    int triggers() const { return mTriggers; }
    int pushers() const { return mPushers; }
    int triangles() const { return mTriangles; }
    int pieces() const { return mPieces; }
    // Colliders of a kind this copy does not make (kinematic bodies, off-centre or other shapes).
    int skipped() const { return mSkipped; }
    long pushes() const { return mPushes; }
    // Mean speed of the balls, units per second.
    float MeanSpeed() const {
        float sum = 0;
        for (const auto& b : mBalls) sum += b->getLinearVelocity().length();
        return mBalls.empty() ? 0 : sum / static_cast<float>(mBalls.size());
    }

private:
    // User index of a trigger object: plain triggers are only read, pushers push.
    static constexpr int kTrigger = 1;
    static constexpr int kPusher = 2;

    struct BoxSet {
        std::vector<engine::BoxPiece> pieces;  // the boxes point at these
        std::vector<std::unique_ptr<btBoxShape>> boxes;
        std::unique_ptr<btCompoundShape> shape;
    };

    struct Mesh {
        std::vector<glm::vec3> positions;
        std::vector<std::uint32_t> indices;
        btTriangleIndexVertexArray vertexArray;
        std::unique_ptr<btBvhTriangleMeshShape> shape;
        btTriangleInfoMap edgeInfo;
    };

    void AddMesh(const engine::MeshCollider& collider) {
        AddMesh(collider.mesh(), collider.transform(), collider.friction(), collider.restitution());
    }

    void AddMesh(const engine::MeshData& data, const engine::Transform& t, float friction, float restitution) {
        if (data.indices.size() < 3) return;
        auto& mesh = *mMeshes.emplace_back(std::make_unique<Mesh>());
        mesh.positions.reserve(data.positions.size());
        for (const glm::vec3& p : data.positions) mesh.positions.push_back(t.TransformPoint(p));
        mesh.indices = data.indices;
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(mesh.indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.indices.data());
        part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
        part.m_numVertices = static_cast<int>(mesh.positions.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.positions.data());
        part.m_vertexStride = sizeof(glm::vec3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        mesh.vertexArray.addIndexedMesh(part, PHY_INTEGER);
        mesh.shape = std::make_unique<btBvhTriangleMeshShape>(&mesh.vertexArray, true, true);
        mesh.shape->setMargin(btScalar(0.04));
        btGenerateInternalEdgeInfo(mesh.shape.get(), &mesh.edgeInfo);
        mTriangles += part.m_numTriangles;

        auto& o = *mStatics.emplace_back(std::make_unique<btCollisionObject>());
        o.setCollisionShape(mesh.shape.get());
        o.setFriction(friction);
        o.setRestitution(restitution);
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                            (mOmit.edgeFix ? 0 : btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK));
        mWorld.addCollisionObject(&o);
    }

    void AddBoxSet(const engine::BoxSetCollider& collider) {
        const engine::Transform& t = collider.transform();
        if (mVariant.trackMesh) {
            // Once, in the space of the track object the slabs hang under.
            if (mTriangles == 0)
                AddMesh(*mVariant.trackMesh, t.parent() ? *t.parent() : t, collider.friction(), collider.restitution());
            return;
        }
        const glm::quat q = glm::normalize(t.rotation());
        const btTransform pose = PlainPose(t.position() + q * (collider.center() * glm::abs(t.lossyScale())), q);
        auto& set = *mBoxSets.emplace_back(std::make_unique<BoxSet>());
        set.pieces = collider.pieces();
        set.shape = engine::BuildBoxPieceShape(set.pieces, set.boxes);
        mPieces += static_cast<int>(set.pieces.size());
        if (mVariant.oneCompound) {
            // Gathered into one compound in world space once every collider is read.
            const glm::vec3 scale = glm::abs(t.lossyScale());
            for (engine::BoxPiece piece : set.pieces) {
                piece.center = t.position() + q * (collider.center() * scale + piece.center * scale);
                piece.rotation = q * piece.rotation;
                piece.halfExtents *= scale;
                mGathered.pieces.push_back(piece);
            }
            mGatheredFriction = collider.friction();
            return;
        }
        const bool single = set.pieces.size() == 1 && set.pieces[0].center == glm::vec3(0) &&
                            set.pieces[0].rotation == glm::quat(1, 0, 0, 0);
        if (single) {
            // As the engine: one piece on its object's pose is the box itself.
            set.shape.reset();
            set.boxes.clear();
            const glm::vec3 h = set.pieces[0].halfExtents * glm::abs(t.lossyScale());
            auto& box = *set.boxes.emplace_back(std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z)));
            engine::TagBoxPiece(box, set.pieces[0]);
            AddStatic(box, pose, collider.friction(), collider.restitution(), true);
            return;
        }
        AddStatic(*set.shape, pose, collider.friction(), collider.restitution(), true);
    }

    void AddGatheredCompound() {
        if (mGathered.pieces.empty()) return;
        mGathered.shape = engine::BuildBoxPieceShape(mGathered.pieces, mGathered.boxes);
        AddStatic(*mGathered.shape, btTransform::getIdentity(), mGatheredFriction, 0, true);
    }

    void AddStatic(btCollisionShape& shape, const btTransform& pose, float friction, float restitution, bool smoothed) {
        auto& o = *mStatics.emplace_back(std::make_unique<btCollisionObject>());
        o.setCollisionShape(&shape);
        o.setWorldTransform(pose);
        o.setFriction(friction);
        o.setRestitution(restitution);
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                            (smoothed && !mOmit.edgeFix ? btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK : 0));
        mWorld.addCollisionObject(&o);
    }

    static bool IsPusher(const engine::BoxCollider& collider) {
        const auto* checkpoint = collider.gameObject().GetComponent<Gyrell::CheckPoint>();
        return checkpoint && checkpoint->mIsTriggerForce;
    }

    // Runs of pushers that follow each other closely, in the scene's order, each run cut into
    // boxes of pushersPerBox that reach from the first one's back to the last one's front.
    void AddMergedPushers(const std::vector<const engine::BoxCollider*>& pushers) {
        std::size_t i = 0;
        while (i < pushers.size()) {
            std::size_t last = i;
            while (last + 1 < pushers.size() && last + 1 - i < static_cast<std::size_t>(mVariant.pushersPerBox) &&
                   glm::distance(pushers[last + 1]->transform().position(), pushers[last]->transform().position()) <= 1.1f)
                ++last;
            const engine::Transform& first = pushers[i]->transform();
            const engine::Transform& end = pushers[last]->transform();
            const glm::vec3 half = 0.5f * pushers[i]->size();
            glm::vec3 along = end.position() - first.position();
            const float span = glm::length(along);
            glm::quat q = glm::normalize(first.rotation());
            if (span > 1e-4f) {
                // Keep the pushers' up; point +Z from the first to the last.
                glm::vec3 z = along / span;
                glm::vec3 x = glm::normalize(glm::cross(q * glm::vec3(0, 1, 0), z));
                q = glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
            }
            auto& shape = *mShapes.emplace_back(
                std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z + 0.5f * span)));
            auto& o = *mStatics.emplace_back(std::make_unique<btCollisionObject>());
            o.setCollisionShape(&shape);
            o.setWorldTransform(PlainPose(0.5f * (first.position() + end.position()), q));
            o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o.setUserIndex(kPusher);
            ++mTriggers;
            ++mPushers;
            mWorld.addCollisionObject(&o);
            i = last + 1;
        }
    }

    void AddBox(const engine::BoxCollider& collider) {
        const engine::Transform& t = collider.transform();
        const glm::vec3 scale = glm::abs(t.lossyScale());
        const glm::vec3 half = 0.5f * collider.size() * scale;
        auto& shape = *mShapes.emplace_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
        auto& o = *mStatics.emplace_back(std::make_unique<btCollisionObject>());
        o.setCollisionShape(&shape);
        glm::quat q = glm::normalize(t.rotation());
        o.setWorldTransform(PlainPose(t.position() + q * (collider.center() * scale), q));
        o.setFriction(collider.friction());
        o.setRestitution(collider.restitution());
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (collider.isTrigger()) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            const auto* checkpoint = collider.gameObject().GetComponent<Gyrell::CheckPoint>();
            bool pushes = checkpoint && checkpoint->mIsTriggerForce;
            o.setUserIndex(pushes ? kPusher : kTrigger);
            ++mTriggers;
            mPushers += pushes;
        }
        o.setCollisionFlags(flags);
        mWorld.addCollisionObject(&o);
    }

    void AddBall(const engine::SphereCollider& collider, const engine::Rigidbody& source) {
        const glm::vec3 scale = glm::abs(collider.transform().lossyScale());
        const float radius = collider.radius() * std::max({scale.x, scale.y, scale.z});
        auto& shape = *mShapes.emplace_back(std::make_unique<btSphereShape>(radius));
        btVector3 inertia(0, 0, 0);
        shape.calculateLocalInertia(source.mass(), inertia);
        btRigidBody::btRigidBodyConstructionInfo info(source.mass(), nullptr, &shape, inertia);
        info.m_startWorldTransform = PlainPose(collider.transform().position(), collider.transform().rotation());
        info.m_friction = collider.friction();
        info.m_restitution = collider.restitution();
        info.m_linearDamping = Damping(source.drag());
        info.m_angularDamping = Damping(source.angularDrag());
        auto& body = *mBalls.emplace_back(std::make_unique<btRigidBody>(info));
        engine::physics_detail::TuneBody(body);
        glm::vec3 v = source.velocity(), w = source.angularVelocity();
        body.setLinearVelocity(btVector3(v.x, v.y, v.z));
        body.setAngularVelocity(btVector3(w.x, w.y, w.z));
        if (!mOmit.ccd) {
            body.setCcdSweptSphereRadius(0.5f * radius);
            body.setCcdMotionThreshold(0.5f * radius);
        }
        if (!source.sleepEnabled()) body.setActivationState(DISABLE_DEACTIVATION);
        mWorld.addRigidBody(&body);
    }

    // Drag per second (each step scales the velocity by 1 / (1 + drag · dt)) as Bullet's
    // per-second damping factor.
    static btScalar Damping(float drag) {
        if (drag <= 0) return 0;
        const float dt = engine::Time::kFixedDeltaTime;
        return 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
    }

    static void AfterInternalStep(btDynamicsWorld* world, btScalar /*timeStep*/) {
        static_cast<PlainBulletScene*>(world->getWorldUserInfo())->ReadTriggers();
    }

    // A manifold between a trigger and a ball with a point at distance ≤ 0 means the ball is
    // inside; inside a pusher, a ball slower than the push speed gets its share along the +Z.
    void ReadTriggers() {
        btDispatcher& dispatcher = *mWorld.getDispatcher();
        const int count = dispatcher.getNumManifolds();
        const btScalar below = content::kPushBelowSpeed;
        for (int i = 0; i < count; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            // Bullet's own user index is -1 on everything else.
            auto isTrigger = [](const btCollisionObject* o) {
                return o->getUserIndex() == kTrigger || o->getUserIndex() == kPusher;
            };
            const btCollisionObject* trigger = isTrigger(a) ? a : isTrigger(b) ? b : nullptr;
            if (!trigger) continue;
            btRigidBody* ball = btRigidBody::upcast(const_cast<btCollisionObject*>(trigger == a ? b : a));
            if (!ball || ball->isStaticOrKinematicObject()) continue;
            bool inside = false;
            for (int j = 0; j < m->getNumContacts() && !inside; ++j) inside = m->getContactPoint(j).getDistance() <= 0;
            if (!inside || trigger->getUserIndex() != kPusher || ball->getLinearVelocity().length() >= below) continue;
            btVector3 forward = trigger->getWorldTransform().getBasis().getColumn(2);
            ball->setLinearVelocity(ball->getLinearVelocity() + forward * (content::kPushFactor * below));
            ++mPushes;
        }
    }

    PlainBulletOmit mOmit;
    PlainBulletShape mVariant;
    btDefaultCollisionConfiguration mConfig;
    btCollisionDispatcher mDispatcher{&mConfig};
    btDbvtBroadphase mBroadphase;
    btSequentialImpulseConstraintSolver mSolver;
    btDiscreteDynamicsWorld mWorld{&mDispatcher, &mBroadphase, &mSolver, &mConfig};

    std::vector<std::unique_ptr<Mesh>> mMeshes;
    std::vector<std::unique_ptr<BoxSet>> mBoxSets;
    BoxSet mGathered;  // the one compound of the oneCompound variant
    float mGatheredFriction = 0;
    std::vector<std::unique_ptr<btCollisionShape>> mShapes;
    std::vector<std::unique_ptr<btCollisionObject>> mStatics;
    std::vector<std::unique_ptr<btRigidBody>> mBalls;
    int mTriggers = 0;
    int mPushers = 0;
    int mTriangles = 0;
    int mPieces = 0;
    int mSkipped = 0;
    long mPushes = 0;
};

} // namespace bench
