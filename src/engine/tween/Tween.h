#pragma once

#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {

class Component;
class Transform;

// How a looping tween starts its next loop: from the start again, from where the last loop
// ended (the change adds up: a turn of 360° becomes an endless spin), or backwards.
enum class LoopType { Restart, Incremental, Yoyo };

// A handle to one running tween. Handles are small values: copy them freely; once the tween
// has been killed (or has completed and was auto-killed) every call on a handle does nothing
// and the queries answer as for no tween. A default handle refers to no tween.
//
// Setters return the handle, so a tween is configured where it is made:
//   DOMove(t, target, 2).SetEase(Ease::InOutQuad).OnComplete([this] { RepeMove(); });
class Tween {
public:
    Tween() = default;

    // The tween still exists: not killed, and not auto-killed after completing.
    bool IsActive() const;
    // Active, not paused and not complete (a tween waiting out its delay counts as playing).
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds of one loop, and of all loops (negative for endless loops); 0 for no tween.
    float Duration() const;
    float FullDuration() const;
    // Seconds played in the current loop, after the delay.
    float Elapsed() const;
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }

    Tween& SetEase(Ease ease);
    // `loops` runs in all; -1 loops forever; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds to wait before starting; start values are taken when the delay has passed.
    Tween& SetDelay(float seconds);
    // true: advance by real (unscaled) time, unaffected by the time scale; false (the
    // default): game time.
    Tween& SetUpdate(bool unscaledTime);
    // true (the default): the tween is killed when it completes; false keeps it for Rewind,
    // Restart and Complete queries.
    Tween& SetAutoKill(bool autoKill);
    // Called once when the last loop ends (or Complete() is called). Runs inside the frame's
    // tween phase; may start, kill or change any tween, including this one.
    Tween& OnComplete(std::function<void()> callback);
    // What the per-target operations of TweenManager match (transform tweens start with their
    // transform). A component target also makes the tween stop when the component is
    // destroyed, a transform target when its object is.
    Tween& SetTarget(const void* target);
    Tween& SetTarget(const Component& component);
    Tween& SetTarget(const Transform& transform);

    // Kills the tween; with `complete`, first jumps to the end and calls OnComplete (endless
    // loops have no end: they are only killed).
    void Kill(bool complete = false);
    // Jumps to the end of the last loop and calls OnComplete; nothing for endless loops.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    // Back to the start values of the first loop (delay included), paused.
    void Rewind();
    // Rewind, then play.
    void Restart();

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.mIndex == b.mIndex && a.mGeneration == b.mGeneration;
    }

private:
    friend class TweenManager;
    static constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;
    Tween(std::uint32_t index, std::uint32_t generation) : mIndex(index), mGeneration(generation) {}

    std::uint32_t mIndex = kNoIndex;
    std::uint32_t mGeneration = 0;
};

} // namespace engine
