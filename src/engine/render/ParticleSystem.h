#pragma once

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Texture2D;

// A value drawn uniformly from [min, max] for each new particle (equal ends: a constant).
struct ParticleRange {
    float min = 0;
    float max = 0;
    ParticleRange() = default;
    ParticleRange(float constant) : min(constant), max(constant) {}
    ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

// `count` particles at `time` seconds into each cycle of the system, repeated `cycles` times
// `interval` seconds apart.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Circle, Box };
// Local: particles move with the emitter's transform. World: they stay where they were emitted.
enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// Camera-facing sprites emitted from a shape, by rate and in bursts, for a duration that may
// loop. Simulated in Update with the frame's game time (also headless, so play state is the
// same with and without a window); drawn by the renderer with its material (Additive with a
// soft round sprite by default). Storage for maxParticles is reserved once; emitting and
// simulating allocate nothing. Random draws come from the system's own generator, never from
// the game's Random.
class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5;  // seconds of one emission cycle
        bool looping = true;
        float startDelay = 0;  // seconds after Play before emission begins
        ParticleRange startLifetime{5};
        ParticleRange startSpeed{5};   // units per second along the shape's direction
        ParticleRange startSize{1};    // world units
        ParticleRange startRotation{0};  // degrees about the view axis
        glm::vec4 startColor{1, 1, 1, 1};
        glm::vec4 startColorMax{1, 1, 1, 1};  // colour drawn between startColor and this
        float gravityModifier = 0;  // multiples of 9.81 units/s² downwards
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
        int maxParticles = 1000;
        bool playOnAwake = true;
        float simulationSpeed = 1;
        bool useUnscaledTime = false;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;  // particles per second
        std::vector<ParticleBurst> bursts;
    };
    // Where particles start and which way they go, in the emitter's local space.
    struct ShapeModule {
        bool enabled = true;
        ParticleShape shape = ParticleShape::Cone;
        float radius = 1;
        float angle = 25;  // cone opening, degrees
        glm::vec3 boxSize{1, 1, 1};
    };
    // Colour and size multipliers reached at the end of a particle's life (from 1 at birth,
    // linearly), and velocity damping per second.
    struct LifetimeModule {
        glm::vec4 endColor{1, 1, 1, 1};
        float endSize = 1;
        float drag = 0;
    };
    struct Particle {
        glm::vec3 position;  // world or local space, as simulationSpace says
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
        float rotation;  // degrees
        glm::vec4 color;
    };

    ParticleSystem();
    ~ParticleSystem() override;
    void Awake() final;
    void Update() override;

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    LifetimeModule overLifetime;

    Material& material() { return mMaterial; }
    const Material& material() const { return mMaterial; }
    void SetMaterial(const Material& material) { mMaterial = material; }

    // Starts (or resumes) emitting from the start of a cycle; with children, the systems on
    // descendant objects too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes every live particle (emission goes on if playing).
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    // Playing: emitting, or stopped emitting with particles still alive.
    bool isPlaying() const { return mPlaying && !mPaused; }
    bool isEmitting() const { return mEmitting && !mPaused; }
    bool isPaused() const { return mPaused; }
    bool isStopped() const { return !mPlaying && !mPaused; }
    // isPlaying, or particles still alive.
    bool IsAlive() const { return isPlaying() || !mParticles.empty(); }
    int particleCount() const { return static_cast<int>(mParticles.size()); }
    // Seconds into the current cycle.
    float time() const { return mTime; }
    const std::vector<Particle>& particles() const { return mParticles; }
    // World box around the live particles (their centres, grown by the largest size).
    const Bounds& bounds() const { return mBounds; }

    // Advances the simulation by `dt` seconds (Update does this every frame).
    void Simulate(float dt);

    // The soft round sprite of the default material.
    static const Texture2D& DefaultTexture();

private:
    void Reserve();
    void EmitOne();
    float RandomUnit();
    float Draw(const ParticleRange& range);
    void UpdateBounds();
    template <class Fn>
    void ForTree(bool withChildren, Fn&& fn);

    Material mMaterial;
    std::vector<Particle> mParticles;
    bool mPlaying = false;
    bool mEmitting = false;
    bool mPaused = false;
    float mTime = 0;
    float mDelayLeft = 0;
    float mEmitCarry = 0;
    std::uint32_t mRandomState = 0x9E3779B9u;
    Bounds mBounds;
};

} // namespace engine
