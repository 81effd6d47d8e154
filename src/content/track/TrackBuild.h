#pragma once

// A track layout as the scene uses it: what to draw, what balls roll on, where the checkpoints
// and the entry are, and the measurements that tell a designer whether the track is sound.

#include "engine/geometry/MeshData.h"
#include "engine/physics/BoxPiece.h"

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace content {

enum class CheckpointKind {
    Coin,  // earns for the ball that touches it (once per visit)
    Push,  // pushes slow balls along its forward direction, earns nothing
};

// A box trigger volume in the layout's local space.
struct CheckpointSpec {
    CheckpointKind kind = CheckpointKind::Coin;
    glm::vec3 center{0};
    glm::quat rotation{1, 0, 0, 0};  // local +Z is the travel direction, the push direction
    glm::vec3 halfExtents{0.5f};
};

// Measurements of a built track, in world units. Slopes are rise over horizontal run (negative
// downhill, in travel direction).
struct TrackReport {
    float length = 0;              // of the centre line, once round
    float tightestBendRadius = 0;  // smallest horizontal radius of the centre line
    // Smallest free gap between two stretches of the track that come back near each other (one
    // passing over the other, or running side by side): the larger of the horizontal gap between
    // their outer walls and the vertical gap between the lower channel's top (its walls or its
    // largest ball, whichever is higher) and the upper floor's underside. Huge when the track
    // never comes back near itself.
    float minSelfClearance = 0;
    float minSlope = 0;
    float maxSlope = 0;
    int droppedPieces = 0;         // inner wall slabs of a bend too tight to leave them any length
    // Smallest distance along the track between the box of a coin checkpoint and the box of any
    // other checkpoint. A ball touching two checkpoints at once alternates between them and
    // earns on every step, so this must exceed the largest ball's diameter. Huge with one box.
    float minCoinGap = 0;
    glm::vec3 boundsMin{0};        // of the render mesh
    glm::vec3 boundsMax{0};
    int renderTriangles = 0;
    int collisionPieces = 0;
};

struct TrackBuild {
    engine::MeshData renderMesh;     // vertex colours from the factory theme
    // Floor and wall slabs along the coarse centre line, what balls roll on.
    std::vector<engine::BoxPiece> collisionPieces;
    std::vector<CheckpointSpec> checkpoints;  // at least two Coin on the loop, plus the pushers
    glm::vec3 entry{0};              // released balls start here from rest (the layout's entry)
    TrackReport report;
    bool fallback = false;           // the file was missing or bad and the built-in ring is used
};

// The track of a layout template ("Layout_A_01"), read from "Gyrell/Layout/<name>.track" under
// the asset roots, built on first use and cached for the rest of the run. A missing or bad file
// is logged with the file and line and gives the fallback ring; never throws. The reference stays
// valid until ClearTrackCache.
const TrackBuild& LoadTrack(std::string_view templateName);
// The built-in ring used in place of a bad track.
const TrackBuild& FallbackTrack();
// Forgets every cached track (tests that change the asset root); references from LoadTrack die.
void ClearTrackCache();

} // namespace content
