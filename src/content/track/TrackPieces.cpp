#include "content/track/TrackPieces.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace content {
namespace {

// Overlap of slabs that meet behind a face, so rounding never opens a crack.
constexpr float kOverlap = 0.02f;
// Turns smaller than this (radians) count as straight: both walls overlap.
constexpr float kStraightTurn = 0.035f;
// A drop in slope larger than this at a joint makes a crest: the floors end at its ridge.
constexpr float kCrestSlopeDrop = 0.02f;
// Slabs shorter than this are dropped.
constexpr float kShortestSlab = 0.02f;

struct Segment {
    glm::vec3 start{0};
    glm::vec3 forward{0};  // unit, along the segment, with its slope
    glm::vec3 side{0};     // unit, horizontal, local +X
    glm::vec3 up{0};       // unit, out of the floor, local +Y
    glm::quat rotation{1, 0, 0, 0};
    float length = 0;
    float slope = 0;       // rise over horizontal run
    glm::vec2 heading{0};  // unit, horizontal
};

// How far a slab reaches past one of its ends (negative: stops short) and whether the surface
// carries on smoothly there.
struct End {
    float reach = 0;
    bool smooth = true;
};

struct SlabEnds {
    End floorBack, floorFront;
    End wallBack[2], wallFront[2];  // [0] the −X wall, [1] the +X wall
};

Segment MakeSegment(const glm::vec3& a, const glm::vec3& b) {
    Segment s;
    s.start = a;
    glm::vec3 d = b - a;
    s.length = glm::length(d);
    s.forward = s.length > 1e-6f ? d / s.length : glm::vec3(0, 0, 1);
    glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), s.forward);
    s.side = glm::length(side) > 1e-6f ? glm::normalize(side) : glm::vec3(1, 0, 0);
    s.up = glm::cross(s.forward, s.side);
    s.rotation = glm::quat_cast(glm::mat3(s.side, s.up, s.forward));
    glm::vec2 flat(d.x, d.z);
    float run = glm::length(flat);
    s.heading = run > 1e-6f ? flat / run : glm::vec2(0, 1);
    s.slope = run > 1e-6f ? d.y / run : 0;
    return s;
}

engine::BoxPiece Slab(const Segment& s, End back, End front, float sideOffset, float bottom, float top,
                      float halfWidth, const glm::vec3& face) {
    float from = -back.reach, to = s.length + front.reach;
    engine::BoxPiece piece;
    piece.center = s.start + s.forward * (0.5f * (from + to)) + s.side * sideOffset + s.up * (0.5f * (bottom + top));
    piece.rotation = s.rotation;
    piece.halfExtents = glm::vec3(halfWidth, 0.5f * (top - bottom), 0.5f * (to - from));
    piece.face = face;
    piece.smoothBack = back.smooth;
    piece.smoothFront = front.smooth;
    return piece;
}

} // namespace

TrackPieces BuildTrackPieces(std::span<const glm::vec3> line, float floorWidth, float wallHeight, float thickness) {
    TrackPieces out;
    const std::size_t n = line.size();
    if (n < 3) return out;
    std::vector<Segment> segments;
    segments.reserve(n);
    for (std::size_t i = 0; i < n; ++i) segments.push_back(MakeSegment(line[i], line[(i + 1) % n]));

    const float w = 0.5f * floorWidth;
    std::vector<SlabEnds> ends(n);
    for (std::size_t j = 0; j < n; ++j) {
        // The joint at line[j], from segment a into segment b.
        const Segment& a = segments[(j + n - 1) % n];
        const Segment& b = segments[j];
        SlabEnds& ea = ends[(j + n - 1) % n];
        SlabEnds& eb = ends[j];
        float cross = a.heading.x * b.heading.y - a.heading.y * b.heading.x;
        float turn = std::abs(std::atan2(cross, glm::dot(a.heading, b.heading)));
        float halfTan = std::tan(0.5f * turn);

        // Floor: each slab reaches the bisector at the outside of the bend and a little past it.
        // On a crest the earlier slab alone covers the outside, so the later one's start cannot
        // stand up out of the earlier one's floor, and neither end is smoothed over the ridge.
        if (b.slope < a.slope - kCrestSlopeDrop) {
            ea.floorFront = {2 * w * halfTan + kOverlap, false};
            eb.floorBack = {0, false};
        } else {
            ea.floorFront = eb.floorBack = {w * halfTan + kOverlap, true};
        }

        // Walls: the side the bend turns towards is its inside. Its faces meet at a convex corner
        // short of the joint; both slabs end exactly there. The outside wall's faces meet past the
        // joint in a hollow; both slabs reach past it, behind each other's face.
        // A slab's ends are square to its own slope, so where the slope changes the wall slabs'
        // ends part (or cross) towards their tops: overlapping walls reach that much further.
        float bend = std::abs(std::atan(b.slope) - std::atan(a.slope));
        float tops = (wallHeight + thickness) * std::tan(bend);
        glm::vec2 aSide(a.side.x, a.side.z);
        int inside = glm::dot(b.heading, aSide) > 0 ? 1 : 0;
        for (int wall = 0; wall < 2; ++wall) {
            if (turn < kStraightTurn || wall != inside) {
                ea.wallFront[wall] = eb.wallBack[wall] = {(w + thickness) * halfTan + tops + kOverlap, true};
            } else {
                // Over a crest the two ends part towards the top: each reaches half that past the
                // corner, which leaves no notch and stands out of the face by a hair at the floor.
                float crest = b.slope < a.slope ? 0.5f * tops : 0.0f;
                ea.wallFront[wall] = eb.wallBack[wall] = {-w * halfTan + crest, false};
            }
        }
    }

    out.pieces.reserve(3 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const Segment& s = segments[i];
        const SlabEnds& e = ends[i];
        out.pieces.push_back(Slab(s, e.floorBack, e.floorFront, 0, -thickness, 0, w, {0, 1, 0}));
        for (int wall = 0; wall < 2; ++wall) {
            float sign = wall == 0 ? -1.0f : 1.0f;
            if (s.length + e.wallBack[wall].reach + e.wallFront[wall].reach < kShortestSlab) {
                ++out.dropped;
                continue;
            }
            out.pieces.push_back(Slab(s, e.wallBack[wall], e.wallFront[wall], sign * (w + 0.5f * thickness), -thickness,
                                      wallHeight, 0.5f * thickness, {-sign, 0, 0}));
        }
    }
    return out;
}

} // namespace content
