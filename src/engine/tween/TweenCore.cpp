/*
 * Holds one tween's values and turns a loop number and a linear progress into a new value on its
 * target. TakeStartValues must run before ApplyAt, because it reads the starting value and builds
 * the shake or path that ApplyAt evaluates. ApplyAt then picks the direction, eases the progress,
 * adds the offset of earlier loops and writes the result according to the kind.
 */
#include "engine/tween/TweenCore.h"

#include "engine/core/Transform.h"

#include <cmath>

#include <glm/ext/quaternion_exponential.hpp>

namespace engine {

// Leaves generation and state alone: the generation must outlive the reset so that old handles
// stay dead, and the manager sets the state itself. Emptying the functions also releases whatever
// they captured.
void TweenCore::ResetForReuse() {
    kind = TweenKind::Position;
    targetKey = nullptr;
    transform = nullptr;
    objectId = componentId = 0;
    duration = delay = 0;
    delayElapsed = elapsed = 0;
    loops = 1;
    completedLoops = 0;
    loopType = LoopType::Restart;
    ease = kDefaultEase;
    unscaledTime = paused = started = complete = false;
    autoKill = true;
    from = to = glm::vec3(0);
    fromRotation = toRotation = glm::quat(1, 0, 0, 0);
    getFloat = nullptr;
    setFloat = nullptr;
    getVector = nullptr;
    setVector = nullptr;
    onComplete = nullptr;
    waypoints.clear();
    pathPoints.clear();
    pathResolution = 10;
    shakeStrength = glm::vec3(0);
    shakeVibrato = 10;
    shakeRandomness = 90;
    shakeFadeOut = true;
    shakeSnapping = false;
}

void TweenCore::TakeStartValues(std::uint64_t& rngState) {
    // Set before the getter runs, so a getter that completes this tween does not take the start
    // values twice.
    started = true;
    switch (kind) {
    case TweenKind::Position:
    case TweenKind::Path: from = transform->position(); break;
    case TweenKind::LocalPosition:
    case TweenKind::ShakeLocalPosition:
    case TweenKind::LocalPath: from = transform->localPosition(); break;
    case TweenKind::Scale: from = transform->localScale(); break;
    case TweenKind::EulerRotation: from = transform->eulerAngles(); break;
    case TweenKind::LocalEulerRotation: from = transform->localEulerAngles(); break;
    case TweenKind::Rotation: fromRotation = transform->rotation(); break;
    case TweenKind::LocalRotation: fromRotation = transform->localRotation(); break;
    // A float uses only the x component of the vector fields; without a getter it starts from 0.
    case TweenKind::Float: from = glm::vec3(getFloat ? getFloat() : 0.0f, 0, 0); break;
    case TweenKind::Vector3: from = getVector ? getVector() : glm::vec3(0); break;
    }
    if (kind == TweenKind::ShakeLocalPosition)
        shake.Build(duration, shakeStrength, shakeVibrato, shakeRandomness, shakeFadeOut, shakeSnapping, rngState);
    if (kind == TweenKind::Path || kind == TweenKind::LocalPath) {
        pathPoints.clear();
        pathPoints.reserve(waypoints.size() + 1);
        // The current position becomes the first point, so three waypoints build a path of four
        // points.
        pathPoints.push_back(from);
        pathPoints.insert(pathPoints.end(), waypoints.begin(), waypoints.end());
        path.Build(pathPoints, pathResolution);
    }
}

void TweenCore::ApplyAt(int loop, float t) {
    // Loops count from 0, so Yoyo turns back on loops 1, 3 and so on. At t = 0.25 of loop 1 the
    // ease is read at 0.75, which retraces the forward curve.
    bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
    float progress = EaseValue(ease, backwards ? 1 - t : t);
    // Incremental loops start where the previous loop ended.
    float steps = loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;

    auto lerpFromTo = [&](bool wrapDegrees) {
        glm::vec3 change = to - from;
        glm::vec3 base = change * steps;
        // Whole turns of an endless spin wrap, so the angles stay small however long it runs.
        if (wrapDegrees)
            for (int i = 0; i < 3; ++i) base[i] = std::fmod(base[i], 360.0f);
        return from + base + change * progress;
    };

    switch (kind) {
    case TweenKind::Position: transform->SetPosition(lerpFromTo(false)); break;
    case TweenKind::LocalPosition: transform->SetLocalPosition(lerpFromTo(false)); break;
    case TweenKind::Scale: transform->SetLocalScale(lerpFromTo(false)); break;
    case TweenKind::EulerRotation: transform->SetEulerAngles(lerpFromTo(true)); break;
    case TweenKind::LocalEulerRotation: transform->SetLocalEulerAngles(lerpFromTo(true)); break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
        glm::quat base = fromRotation;
        if (steps > 0) {
            // The rotation that leads from start to end. Raised to the loop number it repeats that
            // many times: a 90° step in loop 2 starts from 180° past the original rotation.
            glm::quat step = toRotation * glm::inverse(fromRotation);
            base = glm::normalize(glm::pow(step, steps) * fromRotation);
        }
        // One more step beyond the base; when no earlier loops add up, this is simply toRotation.
        glm::quat target = (toRotation * glm::inverse(fromRotation)) * base;
        glm::quat q = glm::normalize(glm::slerp(base, target, progress));
        if (kind == TweenKind::Rotation) transform->SetRotation(q);
        else transform->SetLocalRotation(q);
        break;
    }
    case TweenKind::Float:
        if (setFloat) setFloat(lerpFromTo(false).x);
        break;
    case TweenKind::Vector3:
        if (setVector) setVector(lerpFromTo(false));
        break;
    case TweenKind::ShakeLocalPosition: transform->SetLocalPosition(from + shake.Evaluate(progress)); break;
    case TweenKind::Path:
    case TweenKind::LocalPath: {
        // Each Incremental loop moves the whole path by its start-to-end distance: a path ending 3
        // units along x is shifted by 6 in loop 2. Other loop types have zero steps and stay in
        // place.
        glm::vec3 travel = pathPoints.empty() ? glm::vec3(0) : pathPoints.back() - pathPoints.front();
        glm::vec3 p = path.Evaluate(progress) + travel * steps;
        if (kind == TweenKind::Path) transform->SetPosition(p);
        else transform->SetLocalPosition(p);
        break;
    }
    }
}

// Three loops end in loop 2. A Yoyo tween of two loops ends in loop 1 running backwards, so its
// ease is read at 0. An endless tween, which gets here only with a zero duration, uses loop 0.
void TweenCore::ApplyEnd() { ApplyAt(loops > 0 ? loops - 1 : 0, 1.0f); }

} // namespace engine
