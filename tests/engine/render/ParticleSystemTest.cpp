/*
 * Steps particle systems by hand and checks counts, states and positions without drawing anything.
 * The fixture's Make hands out a silenced system, the test sets its modules and calls Play or
 * Emit, and Run advances it in small fixed steps through Simulate. One test goes through the game
 * clock and the scene update instead. Clock and random generator are global state, so the clock is
 * reset before each test and the random test seeds its own sequence.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace {

using engine::ParticleSystem;

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Time::Reset(); }

    // A system that plays nothing by itself until the test sets it up and calls Play.
    ParticleSystem& Make(const char* name = "Fx") {
        engine::GameObject& go = scene.CreateObject(name);
        ParticleSystem& ps = go.AddComponent<ParticleSystem>();
        // A system starts playing as soon as it is added, so it is stopped and emptied before the
        // test configures it.
        ps.Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
        ps.emission.rateOverTime = 0;
        return ps;
    }
    void Run(ParticleSystem& ps, float seconds, float dt = 0.02f) {
        // The small margin keeps rounding in the summed t from adding a step: 0.3 seconds at 0.02
        // is 15 steps, not 16.
        for (float t = 0; t < seconds - 1e-6f; t += dt) ps.Simulate(dt);
    }

    engine::Scene scene;
};

TEST_F(ParticleSystemTest, BurstsAndRateEmitOnTime) {
    ParticleSystem& ps = Make();
    ps.main.startLifetime = 10;
    ps.main.duration = 1;
    // Each burst gives time, count, cycles and interval. The second fires 3 particles at 0.5 and 3
    // more at 0.6, so the total is 5 at 0.3 s, 11 at 0.75 s and 16 at 1.15 s, after the loop
    // restarts at 1. The lifetime of 10 keeps any from dying meanwhile.
    ps.emission.bursts = {{0, 5, 1, 0}, {0.5f, 3, 2, 0.1f}};
    ps.Play();
    Run(ps, 0.3f);
    EXPECT_EQ(ps.particleCount(), 5);
    Run(ps, 0.45f);
    EXPECT_EQ(ps.particleCount(), 5 + 3 + 3);  // both cycles of the second burst
    Run(ps, 0.4f);
    EXPECT_EQ(ps.particleCount(), 5 + 3 + 3 + 5);  // the loop starts again with the first

    ParticleSystem& rate = Make("Rate");
    rate.main.startLifetime = 10;
    rate.emission.rateOverTime = 50;
    rate.Play();
    Run(rate, 1.0f);
    // One particle either way is allowed for rounding in the summed steps.
    EXPECT_NEAR(rate.particleCount(), 50, 1);
}

TEST_F(ParticleSystemTest, OneShotPlaysUntilItsLastParticleDies) {
    ParticleSystem& ps = Make();
    ps.main.looping = false;
    ps.main.duration = 0.5f;
    ps.main.startLifetime = 1;
    ps.emission.bursts = {{0, 10}};
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    Run(ps, 0.6f);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());  // emission over, particles still alive
    EXPECT_EQ(ps.particleCount(), 10);
    // Now at 1.1 s, past the one second lifetime of particles born at the start.
    Run(ps, 0.5f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleSystemTest, StopClearAndCapacity) {
    ParticleSystem& ps = Make();
    ps.main.startLifetime = 5;
    ps.main.maxParticles = 30;
    // Would give 100 particles in 0.1 s, well over the limit of 30.
    ps.emission.rateOverTime = 1000;
    ps.Play();
    Run(ps, 0.1f);
    EXPECT_EQ(ps.particleCount(), 30);  // capped

    ps.Stop();
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());  // the live ones go on
    Run(ps, 0.1f);
    EXPECT_EQ(ps.particleCount(), 30);

    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
    // Emission had already stopped, so with the last particles gone nothing is left to play.
    EXPECT_FALSE(ps.isPlaying());

    ps.Play();
    Run(ps, 0.1f);
    ps.Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleSystemTest, PlayReachesChildSystemsAndPlayOnAwakeStartsAlone) {
    ParticleSystem& parent = Make("Parent");
    ParticleSystem& child = Make("Child");
    child.transform().SetParent(&parent.transform());
    parent.Play();
    EXPECT_TRUE(child.isEmitting());
    parent.Stop();
    EXPECT_FALSE(child.isEmitting());
    // False leaves out the children, so the child stays stopped from the call before.
    parent.Play(false);
    EXPECT_FALSE(child.isEmitting());

    engine::GameObject& go = scene.CreateObject("Awake");
    // Added directly and not through Make, which would have stopped it.
    EXPECT_TRUE(go.AddComponent<ParticleSystem>().isPlaying());
}

TEST_F(ParticleSystemTest, UpdateUsesGameTimeAndLeavesTheGameRandomAlone) {
    engine::Random::InitState(42);
    float before = engine::Random::value();
    // Seeding again rewinds the sequence. If the system took its random speeds and sizes from the
    // game's generator, the next value would no longer equal the first.
    engine::Random::InitState(42);
    ParticleSystem& ps = Make();
    ps.emission.rateOverTime = 100;
    ps.main.startSpeed = engine::ParticleRange(1, 5);
    ps.main.startSize = engine::ParticleRange(0.5f, 2);
    ps.Play();
    engine::Time::BeginFrame(0.1);
    scene.StartAndUpdate();
    // 100 a second over a frame of 0.1 s.
    EXPECT_EQ(ps.particleCount(), 10);
    EXPECT_EQ(engine::Random::value(), before);

    // Paused systems and zero time scale freeze.
    engine::Time::SetTimeScale(0);
    engine::Time::BeginFrame(0.1);
    scene.StartAndUpdate();
    EXPECT_EQ(ps.particleCount(), 10);
    // Time runs again, so from here on only the pause can hold the system still.
    engine::Time::SetTimeScale(1);
    ps.Pause();
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), 10);
    EXPECT_TRUE(ps.isPaused());
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayWhereTheyWereEmitted) {
    ParticleSystem& ps = Make();
    ps.main.simulationSpace = engine::ParticleSimulationSpace::World;
    ps.main.startSpeed = 0;
    // With no shape and no speed the particle starts exactly at the system's position and stays
    // there.
    ps.shape.enabled = false;
    ps.transform().SetPosition({5, 0, 0});
    ps.Emit(1);
    ps.transform().SetPosition({-5, 0, 0});
    ps.Simulate(0.1f);
    EXPECT_FLOAT_EQ(ps.particles()[0].position.x, 5);
    EXPECT_NEAR(ps.bounds().center.x, 5, 1e-4);

    // Gravity pulls down at 9.81 units/s² per unit of the modifier.
    ps.main.gravityModifier = 1;
    ps.Simulate(0.5f);
    // A single step of 0.5 s from rest gives a velocity of -4.905.
    EXPECT_NEAR(ps.particles()[0].velocity.y, -9.81f * 0.5f, 1e-3);
}

} // namespace
