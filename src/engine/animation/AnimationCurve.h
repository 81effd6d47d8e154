#pragma once

#include <vector>

namespace engine {

// One key of a curve: the value at a time (seconds) and, for cubic curves, the slopes
// (value per second) arriving at and leaving the key.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

enum class CurveInterpolation { Linear, Cubic };

// A value over time, through keys kept in time order. Linear curves join the keys with straight
// lines; cubic ones with Hermite segments shaped by the keys' tangents. Before the first key and
// after the last the curve holds the end values.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys, CurveInterpolation interpolation = CurveInterpolation::Linear);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // A cubic curve through (time, value) pairs with smooth tangents: at each inner key the
    // slope from its neighbours, at the ends the slope towards the one neighbour.
    static AnimationCurve Smooth(const std::vector<Keyframe>& keys);

    // Inserts in time order; a key at an existing time replaces it.
    void AddKey(const Keyframe& key);
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return mKeys; }
    CurveInterpolation interpolation() const { return mInterpolation; }
    void SetInterpolation(CurveInterpolation interpolation) { mInterpolation = interpolation; }
    // Time of the last key (0 for no keys).
    float EndTime() const { return mKeys.empty() ? 0 : mKeys.back().time; }

private:
    std::vector<Keyframe> mKeys;
    CurveInterpolation mInterpolation = CurveInterpolation::Linear;
};

} // namespace engine
