#pragma once

#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// A smooth curve through every given point (uniform Catmull-Rom). The ends get phantom
// neighbours mirrored through the first and last points, so the curve leaves the first point
// heading for the second and arrives at the last from the one before. Evaluate walks the curve
// at constant speed: its parameter is the fraction of the length, measured on `resolution`
// straight pieces per segment.
class CatmullRomPath {
public:
    // Keeps a copy of the points; buffers are reused, so rebuilding a path of no more points
    // than before allocates nothing. `resolution` below 1 counts as 1.
    void Build(std::span<const glm::vec3> points, int resolution);

    // The point at `fraction` (clamped to [0, 1]) of the length; the first point for an empty
    // or one-point path (the origin when there is none).
    glm::vec3 Evaluate(float fraction) const;
    // The point at parameter t in [0, 1] of segment `segment` (between points segment and
    // segment + 1), without the constant-speed mapping.
    glm::vec3 SegmentPoint(int segment, float t) const;

    float Length() const { return mLengths.empty() ? 0 : mLengths.back(); }
    int SegmentCount() const { return mPoints.size() < 2 ? 0 : static_cast<int>(mPoints.size()) - 1; }
    int Resolution() const { return mResolution; }
    const std::vector<glm::vec3>& Points() const { return mPoints; }

private:
    std::vector<glm::vec3> mPoints;
    // Length of the curve up to each sample: SegmentCount() * resolution + 1 entries.
    std::vector<float> mLengths;
    int mResolution = 1;
};

} // namespace engine
