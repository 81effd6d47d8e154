/*
 * Evaluates a Catmull-Rom curve at constant speed. Build samples the curve through SegmentPoint
 * and stores the running length at each sample; Evaluate searches that table for the wanted length
 * and converts the place found back into a segment and parameter for SegmentPoint. The table
 * belongs to the points and resolution of the last Build, so the three must change together.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {

void CatmullRomPath::Build(std::span<const glm::vec3> points, int resolution) {
    mResolution = std::max(1, resolution);
    mPoints.assign(points.begin(), points.end());
    mLengths.clear();
    int segments = SegmentCount();
    // The length table stays empty here, which Evaluate takes as the sign to return the first
    // point.
    if (segments == 0) return;
    // One growth to the final size at most, not one per doubling.
    mLengths.reserve(static_cast<std::size_t>(segments) * static_cast<std::size_t>(mResolution) + 1);
    mLengths.push_back(0);
    glm::vec3 previous = mPoints.front();
    float total = 0;
    for (int s = 0; s < segments; ++s) {
        for (int i = 1; i <= mResolution; ++i) {
            glm::vec3 p = SegmentPoint(s, static_cast<float>(i) / static_cast<float>(mResolution));
            total += glm::distance(previous, p);
            mLengths.push_back(total);
            previous = p;
        }
    }
}

glm::vec3 CatmullRomPath::SegmentPoint(int segment, float t) const {
    int last = static_cast<int>(mPoints.size()) - 1;
    if (last < 0) return glm::vec3(0);
    if (last == 0) return mPoints.front();
    // Only the segment is clamped; t is used as given.
    segment = std::clamp(segment, 0, last - 1);
    const glm::vec3& p1 = mPoints[segment];
    const glm::vec3& p2 = mPoints[segment + 1];
    // In one dimension, a first point 0 followed by 1 gets the phantom neighbour 2 * 0 - 1 = -1.
    glm::vec3 p0 = segment > 0 ? mPoints[segment - 1] : 2.0f * p1 - p2;
    glm::vec3 p3 = segment + 2 <= last ? mPoints[segment + 2] : 2.0f * p2 - p1;
    float t2 = t * t, t3 = t2 * t;
    // At t = 0 the sum reduces to p1 and at t = 1 to p2, so neighbouring segments join at the
    // shared point.
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

glm::vec3 CatmullRomPath::Evaluate(float fraction) const {
    if (mPoints.empty()) return glm::vec3(0);
    if (mLengths.size() < 2) return mPoints.front();
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    float total = mLengths.back();
    // All points coincide, so there is no length to divide up.
    if (total <= 0) return mPoints.front();
    // Returns the last point itself, free of rounding from the table.
    if (fraction >= 1) return mPoints.back();
    float wanted = fraction * total;
    // The first sample at or beyond the wanted length; the point lies between it and the one before.
    auto it = std::lower_bound(mLengths.begin() + 1, mLengths.end(), wanted);
    // At least 1, because the search skips entry 0, so `sample - 1` is a valid index even for a
    // wanted length of 0.
    int sample = static_cast<int>(it - mLengths.begin());
    float before = mLengths[sample - 1], after = mLengths[sample];
    // Equal neighbours mean a piece of no length; 0 avoids dividing by zero.
    float within = after > before ? (wanted - before) / (after - before) : 0;
    // With resolution 10, sample 13 and `within` 0.5, the segment is 12 / 10 = 1 and t is (2 +
    // 0.5) / 10 = 0.25.
    int segment = (sample - 1) / mResolution;
    float t = (static_cast<float>((sample - 1) % mResolution) + within) / static_cast<float>(mResolution);
    return SegmentPoint(segment, t);
}

} // namespace engine
