#pragma once

#include "engine/geometry/MeshData.h"

#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Procedural meshes, centred on the origin, in world units, with normals and uvs; triangles are
// counter-clockwise seen from outside.

// A latitude/longitude sphere: `longitudeSegments` around (≥ 3), `latitudeSegments` pole to
// pole (≥ 2).
MeshData BuildSphere(float radius, int longitudeSegments = 24, int latitudeSegments = 16);
// A box of full extents `size`, four vertices per face.
MeshData BuildBox(const glm::vec3& size);
// A cylinder along Y, `height` tall, with both caps.
MeshData BuildCylinder(float radius, float height, int segments = 24);
// A box of full extents `size` whose edges and corners are rounded with `cornerRadius`
// (clamped to half the smallest extent), `cornerSegments` steps per quarter round.
MeshData BuildRoundedBox(const glm::vec3& size, float cornerRadius, int cornerSegments = 4);

// Points on a uniform Catmull-Rom curve through `controlPoints`, starting at
// the first: `samplesPerSegment` per span between two control points. A closed curve returns to
// the first point without repeating it; an open one ends exactly on the last point.
std::vector<glm::vec3> SampleCatmullRom(std::span<const glm::vec3> controlPoints, bool closed,
                                        int samplesPerSegment);

// Cross-section of a track: a floor of `floorWidth` with a wall on each side; the floor's top
// surface lies on the centre line, and the floor slab is `wallThickness` thick.
struct TrackProfile {
    float floorWidth = 2.0f;
    float wallHeight = 0.5f;      // above the floor
    float wallThickness = 0.1f;
    int floorDivisions = 1;       // strips across the floor (render detail)
    // Vertex colours of the floor's top and of everything else; with both left transparent
    // (alpha 0) the mesh carries no colours.
    glm::vec4 floorColor{0};
    glm::vec4 wallColor{0};
};

enum class TrackDetail {
    Render,     // every face: floor top and bottom, both faces and the top of each wall
    Collision,  // only what a ball can touch: floor top, the walls' inner faces and tops
};

// The profile swept along `centreLine` (sampled points, at least 2). The floor stays level
// across the track (its side direction is horizontal for the given `up`) and follows the slope
// along it. Left and right are seen travelling from the first point to the next. u runs across
// each face, v along the track in units of the floor width. A closed line joins its last point
// to its first.
MeshData BuildTrack(std::span<const glm::vec3> centreLine, bool closed, const TrackProfile& profile,
                    TrackDetail detail = TrackDetail::Render, const glm::vec3& up = {0, 1, 0});

// The same track from its control points: a render mesh with many samples per span, and a coarse
// collision mesh with few, pass through the same control points.
MeshData BuildTrackFromControlPoints(std::span<const glm::vec3> controlPoints, bool closed, int samplesPerSegment,
                                     const TrackProfile& profile, TrackDetail detail = TrackDetail::Render,
                                     const glm::vec3& up = {0, 1, 0});

// Appends `part` moved by `transform` (normals by its rotation) to `into`.
void AppendMesh(MeshData& into, const MeshData& part, const glm::mat4& transform = glm::mat4(1));

} // namespace engine
