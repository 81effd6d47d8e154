#pragma once

// Turns a track description into meshes, checkpoint volumes, the entry and the report.

#include "content/track/TrackBuild.h"
#include "content/track/TrackDescription.h"

#include <vector>

#include <glm/vec3.hpp>

namespace content {

// The closed uniform Catmull-Rom centre line through a description's points.
class CentreLine {
public:
    explicit CentreLine(std::vector<glm::vec3> points);

    // Position and unit travel direction at u (control-point index plus a fraction; wraps).
    glm::vec3 At(float u) const;
    glm::vec3 TangentAt(float u) const;
    float spans() const { return static_cast<float>(mPoints.size()); }
    // Samples per span that keep every sample within 22.5° of turn of the next (at least 1).
    int CoarseSamples(int span) const;
    // Samples per span for flat slabs `halfWidth` across: at least CoarseSamples, and on a sloped
    // bend enough that the level floor's twist between two samples stays under a few millimetres
    // at the floor's edge (a slab is flat; the swept floor twists where a slope turns).
    int CollisionSamples(int span, float halfWidth) const;
    // u values of samples round the loop, from 0, not repeating the first: `samplesPerSpan` per
    // span, or with 0 CoarseSamples (with `slabHalfWidth`, CollisionSamples) times `multiplier`.
    std::vector<float> SampleUs(int samplesPerSpan, int multiplier, float slabHalfWidth = 0) const;
    // Arc length of the loop and the u at an arc length from u = 0 (wraps).
    float Length() const { return mArc.back(); }
    float UAtDistance(float distance) const;
    float DistanceAtU(float u) const;

private:
    std::vector<glm::vec3> mPoints;
    std::vector<float> mArcU;   // fine samples' u, and the arc length up to each
    std::vector<float> mArc;
};

// Builds everything the scene needs from a parsed description. Never fails: a description that
// parsed builds, whatever its shape; the report says how sound that shape is.
TrackBuild BuildTrackLayout(const TrackDescription& description);

} // namespace content
