/*
 * Emits, moves and retires particles on the CPU. Awake registers and seeds the system, Play arms
 * emission, and Update passes scaled frame time to Simulate, which emits first, then ages and
 * moves the particles, then rebuilds the bounds. Play, Stop, Pause and Clear change the same three
 * flags, and a system that has stopped emitting counts as playing until its last particle dies.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderList.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265358979f;

} // namespace

ParticleSystem::ParticleSystem() : mMaterial(ShaderKind::Additive, {1, 1, 1, 1}, &DefaultTexture()) {}

ParticleSystem::~ParticleSystem() { RenderList<ParticleSystem>::Remove(this); }

void ParticleSystem::Awake() {
    RenderList<ParticleSystem>::Add(this);
    // Seeded from the instance id: the same scene built the same way sees the same particles.
    mRandomState = static_cast<std::uint32_t>(InstanceId() * 2654435761u) | 1u;
    // Child systems are left to their own Awake and playOnAwake.
    if (main.playOnAwake) Play(false);
}

const Texture2D& ParticleSystem::DefaultTexture() {
    static Texture2D texture(64, 64, TextureFormat::RGBA32, "DefaultParticle");
    // The static initialiser fills the texture once, on the first call.
    static const bool filled = [] {
        for (int y = 0; y < texture.height(); ++y)
            for (int x = 0; x < texture.width(); ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / 32.0f - 1.0f,
                      dy = (static_cast<float>(y) + 0.5f) / 32.0f - 1.0f;
                // Distance from the centre, 1 at the middle of an edge. Corner pixels lie about
                // 1.39 away, so the clamp makes them fully transparent; squaring softens the rim.
                float falloff = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                texture.SetPixel(x, y, {1, 1, 1, falloff * falloff});
            }
        texture.Apply();
        return true;
    }();
    (void)filled;
    return texture;
}

template <class Fn>
void ParticleSystem::ForTree(bool withChildren, Fn&& fn) {
    fn(*this);
    if (!withChildren) return;
    for (Transform* child : transform().children())
        for (ParticleSystem* system : child->gameObject().GetComponents<ParticleSystem>()) system->ForTree(true, fn);
}

void ParticleSystem::Reserve() {
    // A negative limit would turn into a huge size_t, so it counts as 0.
    auto capacity = static_cast<std::size_t>(std::max(main.maxParticles, 0));
    if (mParticles.capacity() < capacity) mParticles.reserve(capacity);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& s) {
        // Resuming keeps the cycle time, carry and particles as they were. The return leaves just
        // this system's callback, so the walk goes on to the children.
        if (s.mPaused) {
            s.mPaused = false;
            return;
        }
        s.Reserve();
        // Play on a system that is already emitting does not restart its cycle or its delay.
        if (!s.mEmitting) {
            s.mTime = 0;
            s.mEmitCarry = 0;
            s.mDelayLeft = std::max(s.main.startDelay, 0.0f);
        }
        s.mPlaying = true;
        s.mEmitting = true;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& s) {
        s.mEmitting = false;
        s.mPaused = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) s.mParticles.clear();
        // With particles still alive the system goes on playing, and Simulate clears the flag when
        // the last one dies.
        if (s.mParticles.empty()) s.mPlaying = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& s) {
        if (s.mPlaying) s.mPaused = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& s) {
        s.mParticles.clear();
        if (!s.mEmitting) s.mPlaying = false;
        s.UpdateBounds();
    });
}

void ParticleSystem::Emit(int count) {
    Reserve();
    for (int i = 0; i < count; ++i) EmitOne();
    if (!mParticles.empty()) mPlaying = true;
    UpdateBounds();
}

float ParticleSystem::RandomUnit() {
    // xorshift32: cheap and independent of the game's generator.
    std::uint32_t x = mRandomState;
    // These shifts map zero to zero for good, which is why the seed has its lowest bit forced to
    // 1.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    mRandomState = x;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

float ParticleSystem::Draw(const ParticleRange& range) { return range.min + (range.max - range.min) * RandomUnit(); }

void ParticleSystem::EmitOne() {
    // At the limit the new particle is dropped; no live one is replaced.
    if (static_cast<int>(mParticles.size()) >= main.maxParticles) return;
    glm::vec3 position(0), direction(0, 0, 1);
    if (shape.enabled) {
        float r = std::max(shape.radius, 0.0f);
        switch (shape.shape) {
        case ParticleShape::Point: break;
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            // A uniform height and a uniform angle spread directions evenly over the sphere,
            // without crowding at the poles.
            float z = RandomUnit() * 2 - 1, a = RandomUnit() * 2 * kPi;
            float s = std::sqrt(std::max(0.0f, 1 - z * z));
            direction = {s * std::cos(a), s * std::sin(a), z};
            if (shape.shape == ParticleShape::Hemisphere) direction.z = std::abs(direction.z);
            // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius,
            // which encloses an eighth of the ball.
            position = direction * (r * std::cbrt(RandomUnit()));
            break;
        }
        case ParticleShape::Cone:
        case ParticleShape::Circle: {
            // The square root fills the disc evenly: a draw of 0.25 lands at half the radius.
            float a = RandomUnit() * 2 * kPi, d = std::sqrt(RandomUnit());
            glm::vec2 radial(std::cos(a), std::sin(a));
            position = glm::vec3(radial * (d * r), 0);
            if (shape.shape == ParticleShape::Circle) {
                direction = glm::vec3(radial, 0);
            } else {
                // The lean grows from none at the centre to the full angle at the rim: at 45
                // degrees, d = 0.5 leans about 27. The clamp stays short of 90, where the tangent
                // blows up.
                float spread = std::tan(glm::radians(std::clamp(shape.angle, 0.0f, 89.0f)));
                direction = glm::normalize(glm::vec3(radial * (d * spread), 1));
            }
            break;
        }
        case ParticleShape::Box:
            position = (glm::vec3(RandomUnit(), RandomUnit(), RandomUnit()) - 0.5f) * shape.boxSize;
            break;
        }
    }
    Particle p;
    p.velocity = direction * Draw(main.startSpeed);
    p.position = position;
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        glm::mat4 world = transform().localToWorldMatrix();
        p.position = glm::vec3(world * glm::vec4(position, 1));
        // Rotation alone, so the transform's scale moves the start point but does not change the
        // speed.
        p.velocity = transform().rotation() * p.velocity;
    }
    p.age = 0;
    p.lifetime = std::max(Draw(main.startLifetime), 1e-3f);
    p.size = std::max(Draw(main.startSize), 0.0f);
    p.rotation = Draw(main.startRotation);
    // One draw for all four channels keeps the colour on the line between the two ends.
    float t = RandomUnit();
    p.color = main.startColor + (main.startColorMax - main.startColor) * t;
    mParticles.push_back(p);
}

void ParticleSystem::Update() {
    float dt = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Simulate(dt * main.simulationSpeed);
}

void ParticleSystem::Simulate(float dt) {
    if (mPaused || dt <= 0) return;
    if (mEmitting) {
        float run = dt;
        // The delay uses up part of the step: with 0.3 s left and a step of 0.5, emission runs for
        // 0.2.
        if (mDelayLeft > 0) {
            float wait = std::min(mDelayLeft, run);
            mDelayLeft -= wait;
            run -= wait;
        }
        // The floor also ends the loop below: a looping cycle of zero length would never use up
        // any of run.
        float duration = std::max(main.duration, 0.05f);
        // Cycle by cycle: [mTime, mTime + step) of the current cycle each time round.
        while (run > 0 && mEmitting) {
            float left = std::max(duration - mTime, 0.0f);
            bool cycleEnds = run >= left;
            float step = cycleEnds ? left : run;
            float t0 = mTime, t1 = mTime + step;
            if (emission.enabled) {
                // The fraction carries over between steps. At 10 per second and steps of 0.016 s
                // each adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
                mEmitCarry += emission.rateOverTime * step;
                int n = static_cast<int>(mEmitCarry);
                mEmitCarry -= static_cast<float>(n);
                for (int i = 0; i < n; ++i) EmitOne();
                for (const ParticleBurst& b : emission.bursts)
                    for (int c = 0; c < std::max(b.cycles, 1); ++c) {
                        float at = b.time + static_cast<float>(c) * b.interval;
                        // Half-open, so a burst on the border of two steps fires once. One timed
                        // at or past the duration does not fire.
                        if (at >= t0 && at < t1)
                            for (int i = 0; i < b.count; ++i) EmitOne();
                    }
            }
            run -= step;
            mTime = t1;
            if (cycleEnds) {
                if (main.looping) mTime = 0;
                else mEmitting = false;
            }
        }
    }

    glm::vec3 gravity(0, -kGravity * main.gravityModifier, 0);
    // Clamped at 0 so that strong drag or a long step stops a particle instead of reversing it.
    // Drag 2 over 0.1 s keeps 0.8 of the velocity.
    float damping = overLifetime.drag > 0 ? std::max(0.0f, 1 - overLifetime.drag * dt) : 1;
    for (std::size_t i = 0; i < mParticles.size();) {
        Particle& p = mParticles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so it gets its own update next.
            // Removal is cheap but does not keep the order.
            p = mParticles.back();
            mParticles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * damping;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!mEmitting && mParticles.empty()) mPlaying = false;
    UpdateBounds();
}

void ParticleSystem::UpdateBounds() {
    glm::mat4 world(1);
    bool local = main.simulationSpace == ParticleSimulationSpace::Local;
    if (local) world = transform().localToWorldMatrix();
    if (mParticles.empty()) {
        mBounds = {transform().position(), glm::vec3(0)};
        return;
    }
    glm::vec3 lo(mParticles.front().position), hi(lo);
    float largest = 0;
    for (const Particle& p : mParticles) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        largest = std::max(largest, p.size);
    }
    Bounds b = Bounds::FromMinMax(lo, hi);
    if (local) b = b.Transformed(world);
    // Size runs linearly from 1 to endSize, so its peak is at one end. The margin is added after
    // the transform, in world units.
    b.extents += glm::vec3(largest * std::max(overLifetime.endSize, 1.0f));
    mBounds = b;
}

} // namespace engine
