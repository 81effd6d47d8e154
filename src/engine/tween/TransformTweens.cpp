/*
 * Creates the tweens that act on a transform and forwards group commands for them. A creating
 * function has TweenManager make a tween of the right kind, then writes the target and end data
 * into its TweenCore; nothing is moved here. The commands at the end find those tweens again by
 * the transform's address, which Make stores as the target key.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// The rotation of Euler angles in degrees, in Transform's order (Z, then X, then Y).
glm::quat RotationOfEuler(const glm::vec3& degrees) {
    // In a quaternion product the rightmost factor acts first, so Z is written last and Y first.
    // Swapping factors would give other orientations for the same angles.
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Hands back two things: the tween for the caller of the public function and, through `core`, the
// record in which the calling helper fills in the data of its kind.
Tween Make(Transform& transform, TweenKind kind, float duration, TweenCore*& core) {
    Tween tween = TweenManager::Instance().Create(kind, duration, core);
    core->transform = &transform;
    // The same address that DOKill and the other commands pass to the manager, so the two must
    // stay in step.
    core->targetKey = &transform;
    core->objectId = transform.gameObject().InstanceId();
    return tween;
}

Tween MakeTo(Transform& transform, TweenKind kind, const glm::vec3& end, float duration) {
    TweenCore* core = nullptr;
    Tween tween = Make(transform, kind, duration, core);
    core->to = end;
    return tween;
}

// FastBeyond360 keeps the end as three plain numbers, because a quaternion cannot hold full turns:
// (0, 360, 0) converts to the same orientation as no rotation at all. Fast needs only the final
// orientation and so stores the quaternion. The two modes use different tween kinds and fill
// different fields, `to` or `toRotation`.
Tween MakeRotation(Transform& transform, bool local, const glm::vec3& eulerEnd, float duration, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360)
        return MakeTo(transform, local ? TweenKind::LocalEulerRotation : TweenKind::EulerRotation, eulerEnd, duration);
    TweenCore* core = nullptr;
    Tween tween = Make(transform, local ? TweenKind::LocalRotation : TweenKind::Rotation, duration, core);
    core->toRotation = RotationOfEuler(eulerEnd);
    return tween;
}

Tween MakePath(Transform& transform, TweenKind kind, std::span<const glm::vec3> waypoints, float duration,
               int resolution) {
    TweenCore* core = nullptr;
    Tween tween = Make(transform, kind, duration, core);
    // Copied, so the caller's span only has to live until this call returns. The current position
    // is not part of the list.
    core->waypoints.assign(waypoints.begin(), waypoints.end());
    core->pathResolution = resolution;
    return tween;
}

} // namespace

Tween DOMove(Transform& transform, const glm::vec3& worldEnd, float duration) {
    return MakeTo(transform, TweenKind::Position, worldEnd, duration);
}

Tween DOLocalMove(Transform& transform, const glm::vec3& localEnd, float duration) {
    return MakeTo(transform, TweenKind::LocalPosition, localEnd, duration);
}

Tween DOScale(Transform& transform, const glm::vec3& localEnd, float duration) {
    return MakeTo(transform, TweenKind::Scale, localEnd, duration);
}

// A scale of 2 becomes the end (2, 2, 2), so an object scaled unevenly loses its proportions by
// the end.
Tween DOScale(Transform& transform, float uniformEnd, float duration) {
    return MakeTo(transform, TweenKind::Scale, glm::vec3(uniformEnd), duration);
}

// `false` selects the world kinds, EulerRotation or Rotation according to the mode.
Tween DORotate(Transform& transform, const glm::vec3& worldEulerEnd, float duration, RotateMode mode) {
    return MakeRotation(transform, false, worldEulerEnd, duration, mode);
}

Tween DOLocalRotate(Transform& transform, const glm::vec3& localEulerEnd, float duration, RotateMode mode) {
    return MakeRotation(transform, true, localEulerEnd, duration, mode);
}

Tween DOShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
    TweenCore* core = nullptr;
    Tween tween = Make(transform, TweenKind::ShakeLocalPosition, duration, core);
    // Replaces the default curve. ShakePattern spaces its swing points evenly over the fraction,
    // so an eased fraction would crowd the swings together in one part of the shake and spread
    // them out in another.
    core->ease = Ease::Linear;
    // Only the settings are stored; no random numbers are drawn in this function.
    core->shakeStrength = strength;
    core->shakeVibrato = vibrato;
    core->shakeRandomness = randomness;
    core->shakeSnapping = snapping;
    core->shakeFadeOut = fadeOut;
    return tween;
}

// The single strength applies to all three axes, including z; pass a vector with a zero component
// to keep an axis still.
Tween DOShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
    return DOShakePosition(transform, duration, glm::vec3(strength), vibrato, randomness, snapping, fadeOut);
}

// The kind tells the tween that the waypoints are world positions; DOLocalPath differs only in
// using LocalPath for local ones.
Tween DOPath(Transform& transform, std::span<const glm::vec3> worldWaypoints, float duration, int resolution) {
    return MakePath(transform, TweenKind::Path, worldWaypoints, duration, resolution);
}

Tween DOLocalPath(Transform& transform, std::span<const glm::vec3> localWaypoints, float duration, int resolution) {
    return MakePath(transform, TweenKind::LocalPath, localWaypoints, duration, resolution);
}

// These commands cover every kind of tween made above at once, so killing a move also kills a
// rotation or shake on the same transform. To control one tween alone, keep the Tween returned on
// creation.
int DOKill(const Transform& transform, bool complete) { return TweenManager::Instance().Kill(&transform, complete); }
int DOComplete(const Transform& transform) { return TweenManager::Instance().Complete(&transform); }
int DOPause(const Transform& transform) { return TweenManager::Instance().Pause(&transform); }
int DOPlay(const Transform& transform) { return TweenManager::Instance().Play(&transform); }
int DORewind(const Transform& transform) { return TweenManager::Instance().Rewind(&transform); }
int DORestart(const Transform& transform) { return TweenManager::Instance().Restart(&transform); }

} // namespace engine
