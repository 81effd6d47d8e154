#pragma once

#include "engine/tween/Tween.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct TweenCore;
enum class TweenKind : std::uint8_t;

// Owns every tween. Tweens live in a pool of slots that is reused, so starting and running
// tweens allocates nothing once the pool has grown to the game's needs. The runtime calls
// Update() once per frame after the routines; tweens then advance in the order they were
// started. A tween whose target object (or component) has been destroyed is killed without
// its completion callback before it would touch the target again.
class TweenManager {
public:
    static TweenManager& Instance();

    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The frame's step: game-time tweens by Time::deltaTime(), unscaled ones by
    // Time::unscaledDeltaTime(). Once per frame: a second call in the same frame does nothing.
    void Update();
    // The same with explicit steps in seconds.
    void Advance(float deltaTime, float unscaledDeltaTime);
    // Kills every tween without completing it and restarts the shake generator (a new run, a
    // test's SetUp).
    void Reset();

    // Per-target operations (the target is what SetTarget or the DO… builder gave: a
    // transform, a component, any object). Each returns the number of tweens it touched.
    int Kill(const void* target, bool complete = false);
    int Complete(const void* target);
    int Pause(const void* target);
    int Play(const void* target);
    int Rewind(const void* target);
    int Restart(const void* target);
    int KillAll(bool complete = false);
    // The target has a tween that is alive and not yet complete.
    bool IsTweening(const void* target) const;
    // Tweens alive now (killed ones are not counted).
    int ActiveCount() const;
    // Slots the pool holds, used or free: grows only when more tweens run at once than ever.
    std::size_t PoolSize() const { return mSlots.size(); }

    // For the DO… builders: a fresh tween of `kind` lasting `duration` seconds per loop.
    Tween Create(TweenKind kind, float duration, TweenCore*& core);
    // The live state behind a handle, or null.
    TweenCore* Find(const Tween& handle) const;
    void KillOne(TweenCore& core, bool complete);
    void CompleteOne(TweenCore& core);
    void RewindOne(TweenCore& core);

private:
    void Step(TweenCore& core, double scaledDelta, double unscaledDelta);
    void Finish(TweenCore& core);
    void MarkKilled(TweenCore& core);
    void KillTweensOfDeadTargets();
    void Compact();
    template <class Fn>
    int ForEachOfTarget(const void* target, Fn&& fn);

    std::vector<std::unique_ptr<TweenCore>> mSlots;
    // Free slots by the kind they last held: a new tween takes a slot of its own kind first,
    // whose path or shake buffers already have room.
    std::vector<std::vector<std::uint32_t>> mFree;
    std::vector<std::uint32_t> mActive;  // slots of live (and just killed) tweens, in start order
    std::uint64_t mShakeRng;
    bool mAdvancing = false;
    std::int64_t mUpdatedFrame = -1;
};

} // namespace engine
