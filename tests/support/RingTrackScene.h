#pragma once

// A test scene for physics, render tests and benchmarks: a ring track tilted by a few degrees
// (one half runs downhill, the other uphill) with walls, 8 box trigger volumes round it that push
// slow balls along the track the way the game's pushing checkpoints do, and N balls. The track
// collides against either its render mesh or a coarse collision mesh of the same control points.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/geometry/MeshBuilders.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace ringtrack {

struct Options {
    int balls = 25;
    bool coarseCollision = true;   // false: the track collides against its render mesh
    float ringRadius = 8.0f;       // of the centre line
    float tiltDegrees = 4.0f;      // of the ring's plane about the X axis
    engine::TrackProfile profile{2.5f, 0.6f, 0.15f, 4};
    int controlPoints = 16;
    int renderSamplesPerSpan = 32;     // 512 rings (0.1 units apart), 11,264 triangles
    int collisionSamplesPerSpan = 4;   // 64 rings, 640 triangles
    int collisionFloorDivisions = 1;
    int triggers = 8;
    glm::vec3 triggerSize{2.5f, 1.0f, 1.2f};  // across, up, along the track
    float boosterSpeed = 4.0f;     // a ball slower than this inside a trigger is pushed
    float ballRadius = 0.25f;
    float ballMass = 1.0f;
    // Contact friction is the product of both colliders' values: 0.3 × 0.5 on the track is ample
    // for rolling, and 0.3 × 0.3 between balls keeps trains of balls from jamming.
    float ballFriction = 0.3f;
    int ballLayer = 7;
};

// Counts what reaches a trigger volume, and pushes slow bodies along its forward (+Z) axis by
// 0.3 × the booster speed per step, as a pushing checkpoint does.
class Booster : public engine::Component {
public:
    Booster(int index, float speed) : mIndex(index), mSpeed(speed) {}
    int index() const { return mIndex; }
    void OnTriggerEnter(engine::Collider& other) override {
        ++enters;
        Push(other);
    }
    void OnTriggerStay(engine::Collider& other) override {
        ++stays;
        Push(other);
    }
    void OnTriggerExit(engine::Collider&) override { ++exits; }

    long enters = 0, stays = 0, exits = 0;

private:
    void Push(engine::Collider& other) {
        engine::Rigidbody* body = other.attachedRigidbody();
        if (!body || body->isKinematic() || glm::length(body->velocity()) >= mSpeed) return;
        body->AddForce(transform().forward() * (0.3f * mSpeed), engine::ForceMode::VelocityChange);
    }
    int mIndex;
    float mSpeed;
};

// What reaches a ball: counts, and a check that enter, stay and exit come in a valid order for
// each trigger (stay and exit only while inside, enter only while outside).
class BallProbe : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override {
        ++enters;
        std::uint32_t bit = Bit(other);
        if (inside & bit) ++orderErrors;
        inside |= bit;
    }
    void OnTriggerStay(engine::Collider& other) override {
        ++stays;
        if (!(inside & Bit(other))) ++orderErrors;
    }
    void OnTriggerExit(engine::Collider& other) override {
        ++exits;
        std::uint32_t bit = Bit(other);
        if (!(inside & bit)) ++orderErrors;
        inside &= ~bit;
    }

    long enters = 0, stays = 0, exits = 0, orderErrors = 0;
    std::uint32_t inside = 0;  // bit i: inside trigger i

private:
    static std::uint32_t Bit(engine::Collider& other) {
        auto* booster = other.gameObject().GetComponent<Booster>();
        return booster ? 1u << (booster->index() & 31) : 0u;
    }
};

struct RingTrack {
    Options options;
    engine::MeshData renderMesh;
    engine::MeshData collisionMesh;
    engine::GameObject* track = nullptr;
    std::vector<engine::GameObject*> triggers;
    std::vector<engine::GameObject*> balls;

    // The centre line at angle `phi` (radians, counter-clockwise seen from above, the travel
    // direction), and the track's frame there.
    glm::vec3 CentreAt(float phi) const { return Centre(options, phi); }
    // The angle of a point's projection on the ring, in (-π, π].
    float AngleOf(const glm::vec3& p) const { return std::atan2(p.z, p.x); }
    glm::vec3 FloorNormal() const {
        float t = glm::radians(options.tiltDegrees);
        return glm::normalize(glm::vec3(0, 1, -std::tan(t)));
    }

    static glm::vec3 Centre(const Options& o, float phi) {
        float t = std::tan(glm::radians(o.tiltDegrees));
        float z = o.ringRadius * std::sin(phi);
        return {o.ringRadius * std::cos(phi), z * t, z};
    }
};

inline std::vector<glm::vec3> ControlPoints(const Options& o) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < o.controlPoints; ++i)
        points.push_back(RingTrack::Centre(o, 2 * std::numbers::pi_v<float> * static_cast<float>(i) /
                                                  static_cast<float>(o.controlPoints)));
    return points;
}

// A rotation whose +Z is `forward` and +Y is as near `up` as it can be.
inline glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::normalize(glm::cross(up, z));
    glm::vec3 y = glm::cross(z, x);
    return glm::quat_cast(glm::mat3(x, y, z));
}

inline RingTrack Build(engine::Scene& scene, const Options& o = {}) {
    RingTrack ring;
    ring.options = o;
    std::vector<glm::vec3> points = ControlPoints(o);
    engine::TrackProfile coarse = o.profile;
    coarse.floorDivisions = o.collisionFloorDivisions;
    ring.renderMesh = engine::BuildTrackFromControlPoints(points, true, o.renderSamplesPerSpan, o.profile,
                                                          engine::TrackDetail::Render);
    ring.collisionMesh = engine::BuildTrackFromControlPoints(points, true, o.collisionSamplesPerSpan, coarse,
                                                             engine::TrackDetail::Collision);

    ring.track = &scene.CreateObject("Track");
    ring.track->AddComponent<engine::MeshCollider>(o.coarseCollision ? ring.collisionMesh : ring.renderMesh);

    const float pi = std::numbers::pi_v<float>;
    glm::vec3 up = ring.FloorNormal();
    for (int i = 0; i < o.triggers; ++i) {
        float phi = 2 * pi * (static_cast<float>(i) + 0.5f) / static_cast<float>(o.triggers);
        glm::vec3 c = ring.CentreAt(phi);
        glm::vec3 forward = glm::normalize(ring.CentreAt(phi + 0.01f) - ring.CentreAt(phi - 0.01f));
        engine::GameObject& go = scene.CreateObject("Trigger" + std::to_string(i));
        go.SetTag("CheckPoint");
        go.transform().SetPosition(c + up * (0.5f * o.triggerSize.y));
        go.transform().SetRotation(LookRotation(forward, up));
        auto& box = go.AddComponent<engine::BoxCollider>(o.triggerSize);
        box.SetIsTrigger(true);
        go.AddComponent<Booster>(i, o.boosterSpeed);
        ring.triggers.push_back(&go);
    }

    // Balls in three lanes, evenly along the ring, already moving at the booster speed.
    const int lanes = 3;
    int perLane = (o.balls + lanes - 1) / lanes;
    float laneOffset = 0.28f * o.profile.floorWidth;
    for (int b = 0; b < o.balls; ++b) {
        int lane = b % lanes;
        int slot = b / lanes;
        float phi = 2 * pi * (static_cast<float>(slot) + 0.33f * static_cast<float>(lane)) / static_cast<float>(perLane);
        glm::vec3 c = ring.CentreAt(phi);
        glm::vec3 forward = glm::normalize(ring.CentreAt(phi + 0.01f) - ring.CentreAt(phi - 0.01f));
        glm::vec3 side = glm::normalize(glm::cross(forward, glm::vec3(0, 1, 0)));
        engine::GameObject& go = scene.CreateObject("Ball" + std::to_string(b));
        go.SetLayer(o.ballLayer);
        go.transform().SetPosition(c + side * (laneOffset * static_cast<float>(lane - 1)) + up * (o.ballRadius + 0.02f));
        auto& body = go.AddComponent<engine::Rigidbody>();
        body.SetMass(o.ballMass);
        go.AddComponent<engine::SphereCollider>(o.ballRadius).SetFriction(o.ballFriction);
        go.AddComponent<BallProbe>();
        body.SetVelocity(forward * o.boosterSpeed);
        ring.balls.push_back(&go);
    }
    return ring;
}

} // namespace ringtrack
