#pragma once

#include "engine/animation/AnimationCurve.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

// The transform values a clip can animate. Rotations are local Euler angles in degrees.
enum class AnimatedProperty {
    LocalPositionX, LocalPositionY, LocalPositionZ,
    LocalEulerX, LocalEulerY, LocalEulerZ,
    LocalScaleX, LocalScaleY, LocalScaleZ,
};

// What happens when a clip's time runs past its length. Default defers to the next level
// (the animation's mode, then the clip's; a clip's Default is Once).
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

// Curves of transform values, each bound to the animated object or a descendant named by a
// path ("" for the object itself, "Arm/Hand" below it). A value the clip has no curve for keeps
// whatever the object has.
class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}) : mName(std::move(name)) {}

    const std::string& name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    WrapMode wrapMode() const { return mWrapMode; }
    void SetWrapMode(WrapMode mode) { mWrapMode = mode; }
    // Seconds: the last key of any curve, unless set.
    float length() const;
    void SetLength(float seconds) { mLength = seconds; }

    // Replaces the curve of that property on that path.
    void SetCurve(std::string_view relativePath, AnimatedProperty property, AnimationCurve curve);
    void ClearCurves() { mTracks.clear(); }

    // Poses `root` (and the descendants the clip names) at `time` seconds, clamped to the
    // clip; paths that do not exist are skipped.
    void SampleAnimation(Transform& root, float time) const;

private:
    static constexpr std::size_t kProperties = 9;
    struct Track {
        std::string path;
        std::array<std::optional<AnimationCurve>, kProperties> curves;
    };

    std::string mName;
    WrapMode mWrapMode = WrapMode::Default;
    std::optional<float> mLength;
    std::vector<Track> mTracks;
};

} // namespace engine
