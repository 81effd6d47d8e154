#pragma once

// The state of one pooled tween. Only the tween system's own sources include this header;
// game code holds Tween handles.

#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Ease.h"
#include "engine/tween/ShakePattern.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Transform;

// What a tween changes.
enum class TweenKind : std::uint8_t {
    Position,          // world position
    LocalPosition,
    Scale,             // local scale
    EulerRotation,     // world Euler angles, interpolated as numbers (may pass 360°)
    LocalEulerRotation,
    Rotation,          // world rotation, the short way round
    LocalRotation,
    Float,             // a value behind a getter and a setter
    Vector3,
    ShakeLocalPosition, // local position around the start, through a shake pattern
    Path,              // world position along a Catmull-Rom path from the start
    LocalPath,
};
inline constexpr std::size_t kTweenKindCount = static_cast<std::size_t>(TweenKind::LocalPath) + 1;

struct TweenCore {
    enum class State : std::uint8_t { Free, Active, Killed };

    // Slot bookkeeping: the generation changes whenever the slot's tween dies, so old handles
    // stop matching.
    std::uint32_t generation = 1;
    State state = State::Free;

    TweenKind kind = TweenKind::Position;
    // Target: the key per-target operations match, and what tells whether it still lives.
    const void* targetKey = nullptr;
    Transform* transform = nullptr;   // the transform changed by transform kinds
    std::uint64_t objectId = 0;       // the transform's object, 0 when not watched
    std::uint64_t componentId = 0;    // a watched component target, 0 when none

    // Timing, in seconds.
    float duration = 0;
    float delay = 0;
    double delayElapsed = 0;
    double elapsed = 0;  // within the current loop
    int loops = 1;       // -1: forever
    int completedLoops = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool unscaledTime = false;
    bool paused = false;
    bool started = false;  // start values taken
    bool complete = false;
    bool autoKill = true;

    // Values. `from` is taken at start; `to` is the end of the first loop.
    glm::vec3 from{0}, to{0};
    glm::quat fromRotation{1, 0, 0, 0}, toRotation{1, 0, 0, 0};
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<glm::vec3()> getVector;
    std::function<void(const glm::vec3&)> setVector;
    std::function<void()> onComplete;

    // Path and shake data (buffers reused by later tweens of the slot).
    std::vector<glm::vec3> waypoints;  // path points after the start
    std::vector<glm::vec3> pathPoints; // start + waypoints, the built path's input
    int pathResolution = 10;
    CatmullRomPath path;
    glm::vec3 shakeStrength{0};
    int shakeVibrato = 10;
    float shakeRandomness = 90;
    bool shakeFadeOut = true;
    bool shakeSnapping = false;
    ShakePattern shake;

    // Back to a fresh slot's settings, keeping buffer capacity.
    void ResetForReuse();
    // Takes the start values from the target (once, when the delay has passed).
    void TakeStartValues(std::uint64_t& rngState);
    // Sets the target to loop `loop`'s value at linear progress `t` (eased here).
    void ApplyAt(int loop, float t);
    // The target's value at the end of the last loop.
    void ApplyEnd();
    bool IsEndless() const { return loops < 0; }
};

} // namespace engine
