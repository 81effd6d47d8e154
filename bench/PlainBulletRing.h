#pragma once

// The ring track in a plain btDiscreteDynamicsWorld, built here with Bullet alone: the yardstick
// the engine's physics frame is measured against. Same balls (mass, radius, friction, angular
// drag, sleeping thresholds, swept-sphere radius), same collision triangles with the same margin,
// same trigger boxes, same gravity and one fixed step of the same length. Triggers have no
// contact response; after each internal step the dispatcher's manifolds say which balls are
// inside a trigger box, and those slower than the booster speed are pushed along the box's
// forward axis, as the ring's boosters do. Sphere–mesh contacts get the same internal-edge fix
// as the engine's: the face normal on internal edges, the point moved right under the centre.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletTuning.h"
#include "engine/physics/Rigidbody.h"

#include "../tests/support/RingTrackScene.h"

#include "PlainBulletContacts.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace bench {

class PlainBulletRing {
public:
    // Copies the starting state of `ring`: its collision triangles, trigger poses, ball poses and
    // velocities.
    explicit PlainBulletRing(const ringtrack::RingTrack& ring) : mOptions(ring.options) {
        const engine::MeshData& mesh = ring.options.coarseCollision ? ring.collisionMesh : ring.renderMesh;
        mPositions = mesh.positions;
        mIndices = mesh.indices;

        mWorld.setGravity(btVector3(0, btScalar(-9.81), 0));
        engine::physics_detail::TuneWorld(mWorld);
        mWorld.setInternalTickCallback(&AfterInternalStep, this);

        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(mIndices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mIndices.data());
        part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
        part.m_numVertices = static_cast<int>(mPositions.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mPositions.data());
        part.m_vertexStride = sizeof(glm::vec3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        mVertexArray.addIndexedMesh(part, PHY_INTEGER);
        mTrackShape = std::make_unique<btBvhTriangleMeshShape>(&mVertexArray, true, true);
        mTrackShape->setMargin(btScalar(0.04));
        btGenerateInternalEdgeInfo(mTrackShape.get(), &mEdgeInfo);
        mTrack.setCollisionShape(mTrackShape.get());
        mTrack.setFriction(btScalar(0.5));
        mTrack.setRestitution(0);
        mTrack.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        mWorld.addCollisionObject(&mTrack);

        const glm::vec3 half = 0.5f * mOptions.triggerSize;
        mTriggerShape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
        mTriggers.reserve(ring.triggers.size());
        for (const engine::GameObject* t : ring.triggers) {
            auto& o = *mTriggers.emplace_back(std::make_unique<btCollisionObject>());
            o.setCollisionShape(mTriggerShape.get());
            o.setWorldTransform(PlainPose(t->transform().position(), t->transform().rotation()));
            o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o.setUserIndex(kTrigger);
            mWorld.addCollisionObject(&o);
        }

        mBallShape = std::make_unique<btSphereShape>(mOptions.ballRadius);
        btVector3 inertia(0, 0, 0);
        mBallShape->calculateLocalInertia(mOptions.ballMass, inertia);
        // The engine's angular drag of 0.05 per second, as Bullet's per-second damping factor.
        const float dt = engine::Time::kFixedDeltaTime;
        const float angularDamping = 1.0f - std::pow(1.0f + 0.05f * dt, -1.0f / dt);
        mBalls.reserve(ring.balls.size());
        for (const engine::GameObject* b : ring.balls) {
            btRigidBody::btRigidBodyConstructionInfo info(mOptions.ballMass, nullptr, mBallShape.get(), inertia);
            info.m_startWorldTransform = PlainPose(b->transform().position(), b->transform().rotation());
            info.m_friction = mOptions.ballFriction;
            info.m_restitution = 0;
            info.m_linearDamping = 0;
            info.m_angularDamping = angularDamping;
            info.m_linearSleepingThreshold = btScalar(0.05);
            info.m_angularSleepingThreshold = btScalar(0.05);
            auto& body = *mBalls.emplace_back(std::make_unique<btRigidBody>(info));
            engine::physics_detail::TuneBody(body);
            glm::vec3 v = b->GetComponent<engine::Rigidbody>()->velocity();
            body.setLinearVelocity(btVector3(v.x, v.y, v.z));
            body.setCcdSweptSphereRadius(0.5f * mOptions.ballRadius);
            body.setCcdMotionThreshold(0.5f * mOptions.ballRadius);
            mWorld.addRigidBody(&body);
        }
    }

    ~PlainBulletRing() {
        for (auto& b : mBalls) mWorld.removeRigidBody(b.get());
        for (auto& t : mTriggers) mWorld.removeCollisionObject(t.get());
        mWorld.removeCollisionObject(&mTrack);
    }

    PlainBulletRing(const PlainBulletRing&) = delete;
    PlainBulletRing& operator=(const PlainBulletRing&) = delete;

    // One step of exactly the fixed time step: no substeps, no interpolation. The contact-added
    // callback is a process-wide Bullet global that the engine's worlds set too; this world's
    // own is in place for its own step only.
    void Step() {
        ContactAddedCallback previous = gContactAddedCallback;
        gContactAddedCallback = &engine::FixTrackContact;
        const float dt = engine::Time::kFixedDeltaTime;
        mWorld.stepSimulation(dt, 0, dt);
        gContactAddedCallback = previous;
    }

    // Mean speed of the balls, units per second.
    float MeanSpeed() const {
        float sum = 0;
        for (const auto& b : mBalls) sum += b->getLinearVelocity().length();
        return mBalls.empty() ? 0 : sum / static_cast<float>(mBalls.size());
    }

    // Ball-in-trigger pushes so far (one per ball, trigger and step while inside and slow).
    long pushes() const { return mPushes; }

private:
    static constexpr int kTrigger = 1;

    static void AfterInternalStep(btDynamicsWorld* world, btScalar /*timeStep*/) {
        static_cast<PlainBulletRing*>(world->getWorldUserInfo())->PushBallsInTriggers();
    }

    // A manifold between a trigger and a ball with a point at distance ≤ 0 means the ball is
    // inside; a slow one gets 0.3 × the booster speed along the trigger's +Z.
    void PushBallsInTriggers() {
        btDispatcher& dispatcher = *mWorld.getDispatcher();
        const int count = dispatcher.getNumManifolds();
        const btScalar boost = mOptions.boosterSpeed;
        for (int i = 0; i < count; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            const btCollisionObject* trigger = a->getUserIndex() == kTrigger ? a : b->getUserIndex() == kTrigger ? b : nullptr;
            if (!trigger) continue;
            btRigidBody* ball = btRigidBody::upcast(const_cast<btCollisionObject*>(trigger == a ? b : a));
            if (!ball || ball->isStaticOrKinematicObject()) continue;
            bool inside = false;
            for (int j = 0; j < m->getNumContacts() && !inside; ++j) inside = m->getContactPoint(j).getDistance() <= 0;
            if (!inside || ball->getLinearVelocity().length() >= boost) continue;
            btVector3 forward = trigger->getWorldTransform().getBasis().getColumn(2);
            ball->setLinearVelocity(ball->getLinearVelocity() + forward * (btScalar(0.3) * boost));
            ball->activate(true);
            ++mPushes;
        }
    }

    ringtrack::Options mOptions;
    std::vector<glm::vec3> mPositions;
    std::vector<std::uint32_t> mIndices;

    btDefaultCollisionConfiguration mConfig;
    btCollisionDispatcher mDispatcher{&mConfig};
    btDbvtBroadphase mBroadphase;
    btSequentialImpulseConstraintSolver mSolver;
    btDiscreteDynamicsWorld mWorld{&mDispatcher, &mBroadphase, &mSolver, &mConfig};

    btTriangleIndexVertexArray mVertexArray;
    std::unique_ptr<btBvhTriangleMeshShape> mTrackShape;
    btTriangleInfoMap mEdgeInfo;
    btCollisionObject mTrack;
    std::unique_ptr<btBoxShape> mTriggerShape;
    std::vector<std::unique_ptr<btCollisionObject>> mTriggers;
    std::unique_ptr<btSphereShape> mBallShape;
    std::vector<std::unique_ptr<btRigidBody>> mBalls;
    long mPushes = 0;
};

} // namespace bench
