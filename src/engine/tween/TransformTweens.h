#pragma once

#include "engine/tween/Tween.h"

#include <span>

#include <glm/vec3.hpp>

namespace engine {

class Transform;

// How rotation tweens turn: the short way round to the end rotation, or through the Euler
// angles as numbers, so (0, 0, 0) → (0, 360, 0) is one full turn about the vertical axis.
enum class RotateMode { Fast, FastBeyond360 };

// Tweens of a transform, each with the transform as its target; durations in seconds per
// loop; start values are taken when the tween starts (after its delay). Every tween eases
// with kDefaultEase unless told otherwise, except shakes, which are linear.
Tween DOMove(Transform& transform, const glm::vec3& worldEnd, float duration);
Tween DOLocalMove(Transform& transform, const glm::vec3& localEnd, float duration);
Tween DOScale(Transform& transform, const glm::vec3& localEnd, float duration);
// All three axes to `uniformEnd`.
Tween DOScale(Transform& transform, float uniformEnd, float duration);
// Euler angles in degrees, in the order of Transform::SetLocalEulerAngles.
Tween DORotate(Transform& transform, const glm::vec3& worldEulerEnd, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& transform, const glm::vec3& localEulerEnd, float duration,
                    RotateMode mode = RotateMode::Fast);
// Shakes the local position round where it started and ends there: `vibrato` swings per
// second up to `strength` units (per axis), each within `randomness` degrees (0–180) of the
// opposite of the last; `fadeOut` shrinks them to nothing; `snapping` rounds to whole units.
Tween DOShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);
// Moves along a Catmull-Rom curve from the current position through every waypoint, at
// constant speed over the curve's length measured with `resolution` pieces per segment. The
// orientation is left alone.
Tween DOPath(Transform& transform, std::span<const glm::vec3> worldWaypoints, float duration,
             int resolution = 10);
Tween DOLocalPath(Transform& transform, std::span<const glm::vec3> localWaypoints, float duration,
                  int resolution = 10);

// Every tween whose target is `transform`; each returns how many tweens it touched.
int DOKill(const Transform& transform, bool complete = false);
int DOComplete(const Transform& transform);
int DOPause(const Transform& transform);
int DOPlay(const Transform& transform);
int DORewind(const Transform& transform);
int DORestart(const Transform& transform);

} // namespace engine
