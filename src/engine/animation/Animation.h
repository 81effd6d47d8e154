#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationDriver.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The playback of one clip inside an Animation: its time, speed and wrap mode.
class AnimationState {
public:
    AnimationState(std::string name, AnimationClip clip, WrapMode wrapMode)
        : mName(std::move(name)), mClip(std::move(clip)), mWrapMode(wrapMode) {}

    const std::string& name() const { return mName; }
    const AnimationClip& clip() const { return mClip; }
    // Seconds into the clip; may run past its length until the wrap mode applies.
    float time() const { return mTime; }
    void SetTime(float seconds) { mTime = seconds; }
    // The time as a fraction of the length (0 for an empty clip).
    float normalizedTime() const;
    void SetNormalizedTime(float fraction) { mTime = fraction * length(); }
    // Playback speed factor: 1 is as authored, negative plays backwards.
    float speed() const { return mSpeed; }
    void SetSpeed(float speed) { mSpeed = speed; }
    float length() const { return mClip.length(); }
    WrapMode wrapMode() const { return mWrapMode; }
    void SetWrapMode(WrapMode mode) { mWrapMode = mode; }
    // Playing.
    bool enabled() const { return mEnabled; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }

    // The clip time to pose at for the current time, with the wrap mode applied.
    float WrappedTime() const;
    // The wrap mode in force: Default counts as Once.
    WrapMode EffectiveWrapMode() const;

private:
    std::string mName;
    AnimationClip mClip;
    WrapMode mWrapMode;
    float mTime = 0;
    float mSpeed = 1;
    bool mEnabled = false;
};

// A player of named clips for its object (the legacy animation player). One clip plays at a
// time: playing one stops the others. Clips advance once per frame after the routines; a clip
// in Once mode poses its last frame, then stops and rewinds; Loop and PingPong go on; a
// ClampForever clip holds its last frame and keeps playing.
class Animation : public AnimationDriver {
public:
    // Adds (or replaces) a clip under `name` (its own name when empty). The first clip added
    // becomes the default clip unless one is set.
    void AddClip(AnimationClip clip, std::string name = {});
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(mStates.size()); }
    // The state of a clip, or null.
    AnimationState* GetState(std::string_view name);
    const AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) { return GetState(name); }

    // The default clip (played by Play() and when playAutomatically), or null.
    const AnimationClip* clip() const;
    const std::string& defaultClipName() const { return mDefault; }
    void SetClip(std::string_view name) { mDefault = std::string(name); }
    // Plays the default clip when the object first starts.
    bool playAutomatically() const { return mPlayAutomatically; }
    void SetPlayAutomatically(bool play) { mPlayAutomatically = play; }
    // The wrap mode given to clips added from now on (Default: the clip's own).
    WrapMode wrapMode() const { return mWrapMode; }
    void SetWrapMode(WrapMode mode) { mWrapMode = mode; }

    // Plays the clip (the default one without a name) and stops every other; a clip already
    // playing goes on from where it is. False when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    // Stops and rewinds every clip, or one; the pose stays as it was.
    void Stop();
    void Stop(std::string_view name);
    // Sets the time of every clip, or one, back to 0; playing clips go on playing.
    void Rewind();
    void Rewind(std::string_view name);
    // Poses the object now from every playing clip at its current time.
    void Sample();
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    void Start() override;
    void AdvanceAnimation(float deltaTime) override;

private:
    std::vector<std::unique_ptr<AnimationState>> mStates;
    std::string mDefault;
    bool mPlayAutomatically = false;
    WrapMode mWrapMode = WrapMode::Default;
};

} // namespace engine
