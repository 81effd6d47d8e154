#pragma once

// Stand-in for the authored content (tracks, ball looks, factory themes) until the content
// library lands: a flat ring per layout level with pushers all round it and two coin gates.
// Same names and shapes as the content library's, so the scene switches over by include.

#include "engine/geometry/MeshData.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace content {

enum class CheckpointKind { Coin, Push };
struct CheckpointSpec {
    CheckpointKind kind;
    glm::vec3 center;       // layout-local
    glm::quat rotation;     // local +Z is the travel direction
    glm::vec3 halfExtents;  // box trigger
};
struct TrackReport {
    float length = 0, tightestBendRadius = 0, minSelfClearance = 0, minSlope = 0, maxSlope = 0;
    int droppedSlivers = 0;
};
struct TrackBuild {
    engine::MeshData renderMesh;
    engine::MeshData collisionMesh;
    std::vector<CheckpointSpec> checkpoints;
    glm::vec3 entry{0};
    TrackReport report;
    bool fallback = false;
};
const TrackBuild& LoadTrack(std::string_view templateName);

// Body and material values of the balls and the track.
namespace physics {
inline constexpr float kBallMass = 1.0f;
inline constexpr float kBallFriction = 0.3f;
inline constexpr float kFloorFriction = 0.5f;
inline constexpr float kLinearDamping = 0.05f;
inline constexpr float kAngularDamping = 0.1f;
inline constexpr float kPushSpeed = 1.5f;  // mFinalV
float BallRadius(int level);
} // namespace physics

struct BallLook {
    glm::vec4 base, accent, numberColour;
    float radius;
    std::string label;
};
BallLook LookOf(int heroType, int level);
BallLook SpecialLook();

struct FactoryTheme {
    glm::vec4 floor, wall, accent, clearColour;
};
FactoryTheme ThemeOf(char factoryType);
std::vector<std::uint8_t> BackgroundPixels(char factoryType, int width, int height);

} // namespace content
