/*
 * Keeps a clip's curves grouped by object path and poses a transform hierarchy from them. SetCurve
 * files each curve in its path's track, in the slot given by the AnimatedProperty value.
 * SampleAnimation reads those slots in threes as position, Euler angles and scale, so the enum's
 * order and the offsets 0, 3 and 6 must change together.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

float AnimationClip::length() const {
    // A set length wins even over longer curves, and sampling then stops there.
    if (mLength) return *mLength;
    float end = 0;
    for (const Track& track : mTracks)
        for (const auto& curve : track.curves)
            if (curve) end = std::max(end, curve->EndTime());
    return end;
}

void AnimationClip::SetCurve(std::string_view relativePath, AnimatedProperty property, AnimationCurve curve) {
    auto it = std::find_if(mTracks.begin(), mTracks.end(), [&](const Track& t) { return t.path == relativePath; });
    if (it == mTracks.end()) {
        mTracks.push_back(Track{std::string(relativePath), {}});
        // push_back may move the tracks, so the iterator is taken afresh.
        it = mTracks.end() - 1;
    }
    it->curves[static_cast<std::size_t>(property)] = std::move(curve);
}

void AnimationClip::SampleAnimation(Transform& root, float time) const {
    // Time is clamped, not wrapped: a looping caller folds it into the clip first, as
    // Animator::Pose does.
    time = std::clamp(time, 0.0f, length());
    for (const Track& track : mTracks) {
        Transform* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target) continue;
        // Each group is read, changed where the clip has curves, and written once, so angles the
        // clip does not animate keep their value.
        auto apply = [&](std::size_t first, auto read, auto write) {
            bool any = false, all = true;
            for (std::size_t i = 0; i < 3; ++i) {
                any = any || track.curves[first + i].has_value();
                all = all && track.curves[first + i].has_value();
            }
            if (!any) return;
            // With three curves present each component is overwritten below, so the read is
            // skipped.
            glm::vec3 value = all ? glm::vec3(0) : read();
            for (std::size_t i = 0; i < 3; ++i)
                if (track.curves[first + i]) value[static_cast<int>(i)] = track.curves[first + i]->Evaluate(time);
            write(value);
        };
        apply(0, [&] { return target->localPosition(); }, [&](const glm::vec3& v) { target->SetLocalPosition(v); });
        apply(3, [&] { return target->localEulerAngles(); }, [&](const glm::vec3& v) { target->SetLocalEulerAngles(v); });
        apply(6, [&] { return target->localScale(); }, [&](const glm::vec3& v) { target->SetLocalScale(v); });
    }
}

} // namespace engine
