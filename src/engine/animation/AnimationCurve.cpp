/*
 * Holds keys sorted by time and interpolates between the two that surround a requested time. Both
 * the constructor and the two factories put keys in through AddKey, which keeps times ascending
 * and unique; the binary search in Evaluate relies on that order.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, CurveInterpolation interpolation)
    : mInterpolation(interpolation) {
    // Keys may come unsorted; of two with the same time the later one in the list wins.
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}, CurveInterpolation::Linear);
}

AnimationCurve AnimationCurve::Smooth(const std::vector<Keyframe>& keys) {
    AnimationCurve curve(keys, CurveInterpolation::Cubic);
    std::vector<Keyframe>& k = curve.mKeys;
    auto slope = [&](std::size_t a, std::size_t b) {
        float dt = k[b].time - k[a].time;
        return dt > 0 ? (k[b].value - k[a].value) / dt : 0.0f;
    };
    for (std::size_t i = 0; i < k.size(); ++i) {
        std::size_t before = i > 0 ? i - 1 : i;
        std::size_t after = i + 1 < k.size() ? i + 1 : i;
        // Tangents passed in are overwritten. Keys (0, 0), (1, 2), (3, 3) get slopes 2, 1 and 0.5;
        // a lone key is its own neighbour, so dt is 0 and its slope 0.
        float s = slope(before, after);
        k[i].inTangent = k[i].outTangent = s;
    }
    return curve;
}

void AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(mKeys.begin(), mKeys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != mKeys.end() && it->time == key.time) *it = key;
    else mKeys.insert(it, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (mKeys.empty()) return 0;
    if (time <= mKeys.front().time) return mKeys.front().value;
    if (time >= mKeys.back().time) return mKeys.back().value;
    // The end checks above leave time strictly inside the keys, so this finds a key that has one
    // before it.
    auto it = std::upper_bound(mKeys.begin(), mKeys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float t = (time - a.time) / span;
    if (mInterpolation == CurveInterpolation::Linear) return a.value + (b.value - a.value) * t;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    // Tangents are per second while t runs 0 to 1, hence the factor span. Halfway, the weights are
    // 0.5, 0.125, 0.5 and -0.125.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace engine
