#pragma once

// The body and material values the shipped tracks were tuned with. Ball templates and checkpoint
// volumes use exactly these, so balls circulate in the game as they do in the circulation test.

#include <algorithm>

namespace content {

// Seconds of the fixed physics step the tracks were tuned at.
inline constexpr float kPhysicsStep = 0.02f;

// Ball bodies: kilograms, and drag per second (each step scales the velocity by 1 / (1 + drag · dt)).
inline constexpr float kBallMass = 1.0f;
inline constexpr float kBallDrag = 0.1f;
inline constexpr float kBallAngularDrag = 0.3f;
// Balls never fall asleep: a sleeping ball stops earning and a queue of them blocks the track.
inline constexpr bool kBallSleepEnabled = false;

// Contact friction is the product of both colliders' values. Ball against ball: 0.2 × 0.2 = 0.04,
// low enough that the rear ball of a train never climbs the front one (touching surfaces move
// opposite ways). Ball against track: 0.2 × 2.5 = 0.5, ample for rolling. No restitution.
inline constexpr float kBallFriction = 0.2f;
inline constexpr float kTrackFriction = 2.5f;
inline constexpr float kBallRestitution = 0.0f;

// Radius in world units of a ball of `level` (1..16): 0.25 at level 1, one hundredth more per
// level, 0.40 at level 16. Levels outside the range take the nearest end.
inline float BallRadius(int level) {
    return 0.25f + 0.01f * static_cast<float>(std::clamp(level, 1, 16) - 1);
}
inline constexpr float kSpecialBallRadius = 0.33f;
inline constexpr float kLargestBallRadius = 0.40f;

// Pushing checkpoints: a ball inside one that is slower than kPushBelowSpeed (units per second)
// gets a velocity change of its forward direction × kPushFactor × kPushBelowSpeed on entry and on
// every physics step it stays inside.
inline constexpr float kPushBelowSpeed = 1.5f;
inline constexpr float kPushFactor = 0.3f;

// The layer balls are put on.
inline constexpr int kBallLayer = 7;

} // namespace content
