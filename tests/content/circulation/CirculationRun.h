#pragma once

// Rolls a track's balls under the engine's physics the way the game does: the static collision
// slabs, one box trigger per checkpoint, balls released from rest at the entry one a second, and
// the checkpoint rules of the game's balls (a coin checkpoint earns when it is not the last one
// the ball touched; a pushing checkpoint adds forward × 0.3 × 1.5 on entry and on every step a
// ball inside is slower than 1.5). Measures what a player would notice: gaps between earnings,
// balls that leave the track, balls that stop.

#include "content/physics/TrackPhysics.h"
#include "content/track/TrackBuild.h"
#include "content/track/TrackColliders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

namespace circulation {

struct BallRecord {
    engine::Rigidbody* body = nullptr;
    const void* lastCheckpoint = nullptr;  // the checkpoint touched last
    float releasedAt = 0;     // seconds
    float lastEarnAt = 0;     // seconds; the release time until the first earning
    float worstGap = 0;       // longest wait for an earning, seconds
    int earnings = 0;
    bool fell = false;        // dropped below -50
    // Distance rolled since the last check, and the least rolled in any check window.
    float rolled = 0;
    float leastRolledPerWindow = 1e9f;
    glm::vec3 lastPosition{0};
};

class Run;

// A checkpoint volume: earns or pushes for the balls inside.
class Gate : public engine::Component {
public:
    Gate(Run& run, content::CheckpointKind kind) : mRun(run), mKind(kind) {}
    void OnTriggerEnter(engine::Collider& other) override { Touch(other); }
    void OnTriggerStay(engine::Collider& other) override { Touch(other); }

private:
    void Touch(engine::Collider& other);
    Run& mRun;
    content::CheckpointKind mKind;
};

struct Result {
    int balls = 0;
    float worstGap = 0;          // over all balls, seconds
    int fallen = 0;
    int stuck = 0;               // balls that rolled under a unit in some window
    long earnings = 0;
    float leastRolledPerWindow = 1e9f;
};

class Run {
public:
    static constexpr float kStuckWindow = 10.0f;  // seconds
    static constexpr float kStuckDistance = 1.0f; // world units rolled within a window

    Run(const content::TrackBuild& track, int balls) : mTrack(track), mBallCount(balls) {
        engine::Time::Reset();
        mScene = std::make_unique<engine::Scene>();
        engine::GameObject& ground = mScene->CreateObject("Track");
        content::AddTrackColliders(ground, track);
        int i = 0;
        for (const content::CheckpointSpec& spec : track.checkpoints) {
            engine::GameObject& go = mScene->CreateObject("CheckPoint" + std::to_string(i++));
            go.SetTag("CheckPoint");
            go.transform().SetPosition(spec.center);
            go.transform().SetRotation(spec.rotation);
            go.AddComponent<engine::BoxCollider>(2.0f * spec.halfExtents).SetIsTrigger(true);
            go.AddComponent<Gate>(*this, spec.kind);
        }
        mBalls.reserve(static_cast<std::size_t>(balls));
    }

    // Steps `seconds` more of physics, releasing balls one a second until all are out; the
    // result covers the whole run so far.
    Result Simulate(float seconds) {
        const float dt = content::kPhysicsStep;
        const int steps = static_cast<int>(seconds / dt + 0.5f);
        const int stepsPerWindow = static_cast<int>(kStuckWindow / dt + 0.5f);
        const int stepsPerRelease = static_cast<int>(1.0f / dt + 0.5f);
        engine::PhysicsWorld& world = engine::PhysicsWorld::ForScene(*mScene);
        for (int k = 0; k < steps; ++k) {
            const long s = mStep++;
            mNow = static_cast<float>(s) * dt;
            if (s % stepsPerRelease == 0 && static_cast<int>(mBalls.size()) < mBallCount) Release();
            world.Step(dt);
            mNow = static_cast<float>(s + 1) * dt;
            for (BallRecord& b : mBalls) {
                if (b.fell) continue;
                glm::vec3 p = b.body->position();
                b.rolled += glm::length(p - b.lastPosition);
                b.lastPosition = p;
                if (p.y < -50.0f) {
                    b.fell = true;
                    b.body->SetIsKinematic(true);
                }
            }
            if ((s + 1) % stepsPerWindow == 0) {
                for (BallRecord& b : mBalls) {
                    // Only whole windows after the release count.
                    if (!b.fell && mNow - b.releasedAt >= kStuckWindow + 1e-3f)
                        b.leastRolledPerWindow = std::min(b.leastRolledPerWindow, b.rolled);
                    b.rolled = 0;
                }
            }
        }
        Result r;
        r.balls = static_cast<int>(mBalls.size());
        for (const BallRecord& b : mBalls) {
            r.worstGap = std::max({r.worstGap, b.worstGap, mNow - b.lastEarnAt});
            r.fallen += b.fell ? 1 : 0;
            r.stuck += b.leastRolledPerWindow < kStuckDistance ? 1 : 0;
            r.earnings += b.earnings;
            r.leastRolledPerWindow = std::min(r.leastRolledPerWindow, b.leastRolledPerWindow);
        }
        return r;
    }

    // The game's checkpoint rule for one ball touching one checkpoint.
    void Touch(const Gate& gate, content::CheckpointKind kind, engine::Collider& other) {
        engine::Rigidbody* body = other.attachedRigidbody();
        if (!body || body->isKinematic()) return;
        BallRecord* b = Find(body);
        if (!b) return;
        if (b->lastCheckpoint != &gate) {
            b->lastCheckpoint = &gate;
            if (kind == content::CheckpointKind::Coin) {
                b->worstGap = std::max(b->worstGap, mNow - b->lastEarnAt);
                b->lastEarnAt = mNow;
                ++b->earnings;
            }
        }
        if (kind == content::CheckpointKind::Push && glm::length(body->velocity()) < content::kPushBelowSpeed)
            body->AddForce(gate.transform().forward() * (content::kPushFactor * content::kPushBelowSpeed),
                           engine::ForceMode::VelocityChange);
    }

    const std::vector<BallRecord>& balls() const { return mBalls; }

private:
    void Release() {
        int index = static_cast<int>(mBalls.size());
        // Mixed sizes, the largest among them, as a merged factory has.
        int level = 1 + (index * 5) % 16;
        engine::GameObject& go = mScene->CreateObject("Ball" + std::to_string(index));
        go.SetLayer(content::kBallLayer);
        go.transform().SetPosition(mTrack.entry);
        auto& body = go.AddComponent<engine::Rigidbody>();
        body.SetMass(content::kBallMass);
        body.SetDrag(content::kBallDrag);
        body.SetAngularDrag(content::kBallAngularDrag);
        body.SetSleepEnabled(content::kBallSleepEnabled);
        auto& sphere = go.AddComponent<engine::SphereCollider>(content::BallRadius(level));
        sphere.SetFriction(content::kBallFriction);
        sphere.SetRestitution(content::kBallRestitution);
        BallRecord record;
        record.body = &body;
        record.releasedAt = record.lastEarnAt = mNow;
        record.lastPosition = mTrack.entry;
        mBalls.push_back(record);
    }

    BallRecord* Find(const engine::Rigidbody* body) {
        for (BallRecord& b : mBalls)
            if (b.body == body) return &b;
        return nullptr;
    }

    const content::TrackBuild& mTrack;
    int mBallCount;
    std::unique_ptr<engine::Scene> mScene;
    std::vector<BallRecord> mBalls;
    float mNow = 0;   // seconds simulated
    long mStep = 0;   // physics steps taken
};

inline void Gate::Touch(engine::Collider& other) { mRun.Touch(*this, mKind, other); }

} // namespace circulation
