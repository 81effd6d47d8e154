#include "PhysicsFixture.h"

#include "support/RingTrackScene.h"

#include <cmath>
#include <numbers>

namespace {

struct Progress {
    float lastAngle = 0;
    float travelled = 0;  // radians along the ring, signed
};

class RingTrackTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

// Balls keep going round the tilted ring (downhill, then pushed uphill by the boosters), stay on
// the track, and the trigger counts on both sides agree with each other and with the laps run.
TEST_P(RingTrackTest, BallsKeepCirculatingAndTriggerCountsAreRight) {
    ringtrack::Options options;
    options.balls = 30;
    options.coarseCollision = GetParam();
    ringtrack::RingTrack ring = ringtrack::Build(*scene, options);
    std::vector<Progress> progress(ring.balls.size());
    for (std::size_t i = 0; i < ring.balls.size(); ++i)
        progress[i].lastAngle = ring.AngleOf(ring.balls[i]->transform().position());

    const float twoPi = 2 * std::numbers::pi_v<float>;
    const int steps = 1500;  // 30 s
    float minSpeedLastLap = 1e9f;
    for (int s = 0; s < steps; ++s) {
        Steps(1);
        for (std::size_t i = 0; i < ring.balls.size(); ++i) {
            float a = ring.AngleOf(ring.balls[i]->transform().position());
            float d = a - progress[i].lastAngle;
            if (d > std::numbers::pi_v<float>) d -= twoPi;
            if (d < -std::numbers::pi_v<float>) d += twoPi;
            progress[i].travelled += d;
            progress[i].lastAngle = a;
        }
        if (s >= steps - 250) {
            float sum = 0;
            for (engine::GameObject* ball : ring.balls)
                sum += glm::length(ball->GetComponent<engine::Rigidbody>()->velocity());
            minSpeedLastLap = std::min(minSpeedLastLap, sum / static_cast<float>(ring.balls.size()));
        }
    }

    long ballEnters = 0, ballStays = 0, ballExits = 0;
    for (std::size_t i = 0; i < ring.balls.size(); ++i) {
        engine::GameObject& ball = *ring.balls[i];
        glm::vec3 p = ball.transform().position();
        float laps = progress[i].travelled / twoPi;
        // On the track: near the centre line's radius and not fallen through.
        float r = std::sqrt(p.x * p.x + p.z * p.z);
        EXPECT_NEAR(r, options.ringRadius, 0.5f * options.profile.floorWidth) << ball.name();
        EXPECT_NEAR(p.y, ring.CentreAt(ring.AngleOf(p)).y + options.ballRadius, 0.2f) << ball.name();
        EXPECT_GT(laps, 1.5f) << ball.name();

        auto& probe = *ball.GetComponent<ringtrack::BallProbe>();
        EXPECT_EQ(probe.orderErrors, 0) << ball.name();
        // One visit per trigger passed: laps × 8, give or take the trigger it started near and
        // the one it is in now.
        EXPECT_NEAR(static_cast<float>(probe.enters), laps * static_cast<float>(options.triggers), 2.0f) << ball.name();
        EXPECT_EQ(probe.enters - probe.exits, __builtin_popcount(probe.inside)) << ball.name();
        // Each visit lasts several steps: a 1.2-unit gate plus the ball at about 4 u/s.
        EXPECT_GT(probe.stays, 5 * probe.enters) << ball.name();
        ballEnters += probe.enters;
        ballStays += probe.stays;
        ballExits += probe.exits;
    }
    long triggerEnters = 0, triggerStays = 0, triggerExits = 0;
    for (engine::GameObject* t : ring.triggers) {
        auto& booster = *t->GetComponent<ringtrack::Booster>();
        EXPECT_GT(booster.enters, 30) << t->name();
        triggerEnters += booster.enters;
        triggerStays += booster.stays;
        triggerExits += booster.exits;
    }
    EXPECT_EQ(ballEnters, triggerEnters);
    EXPECT_EQ(ballStays, triggerStays);
    EXPECT_EQ(ballExits, triggerExits);
    EXPECT_GT(minSpeedLastLap, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(CollisionMesh, RingTrackTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& testInfo) { return testInfo.param ? "Coarse" : "RenderMesh"; });

} // namespace
